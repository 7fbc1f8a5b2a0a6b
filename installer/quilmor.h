// QUILMOR, the installer: asks for the disks, reads the archive's header, takes the
// destination, and copies every file with its progress on screen.
#pragma once

namespace quilmor {

// The program; it ends through DOS exit: 0 after success or cancellation, 1 after damaged data
// or a DOS error.
int quilmor_main();

} // namespace quilmor
