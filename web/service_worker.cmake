# Writes the page's service worker from its template: the list of the site's files to keep, and
# a cache name made from their contents, so that every build that changes a file has its own.
#   cmake -DSITE=DIR -DTEMPLATE=FILE -DOUTPUT=FILE "-DFILES=a;b;c" -P service_worker.cmake
set(hashes "")
set(listed "'./'")
foreach(file ${FILES})
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND hashes "${file}:${hash}\n")
    string(APPEND listed ", '${file}'")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 BUILD_ID)
set(FILES "${listed}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
