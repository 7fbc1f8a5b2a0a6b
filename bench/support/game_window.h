// What the window benchmarks share: the X display to run on (a private Xvfb, or the one named
// with --display), CPU time of another process (the X server) from /proc, one measured run per
// child process so that every run starts as a fresh game does, medians of the runs, and the
// name of the path that draws the window.
#pragma once

#include "tests/platform_frontends/virtual_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct BenchOptions {
    std::string display; // empty: start a private Xvfb
    int runs = 3;
    int seconds = 10;
};

// --display :N (an X server already running), --runs N, --seconds N.
inline bool parse_bench_options(int argc, char** argv, BenchOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "usage: %s [--display :N] [--runs N] [--seconds N]\n", argv[0]);
            return false;
        }
        if (arg == "--display")
            options.display = argv[++i];
        else if (arg == "--runs")
            options.runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--seconds")
            options.seconds = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], arg.c_str());
            return false;
        }
    }
    return true;
}

// User and system time a process has used, in seconds; negative when it cannot be read.
inline double process_cpu_seconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(file, stat))
        return -1;
    // The command name may hold spaces; the fields after its closing parenthesis do not.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int number = 3; fields >> field; ++number) {
        if (number == 14)
            utime = std::stoull(field);
        if (number == 15) {
            stime = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The display the benchmark runs on and the process serving it.
class BenchDisplay {
  public:
    explicit BenchDisplay(const std::string& name) {
        if (name.empty()) {
            own_ = std::make_unique<VirtualDisplay>();
            if (!own_->started())
                return;
            name_ = own_->name();
            server_pid_ = own_->pid();
            return;
        }
        name_ = name;
        setenv("DISPLAY", name.c_str(), 1);
        // An X server keeps its process id in its lock file.
        const std::string number = name.substr(name.find(':') + 1);
        std::ifstream lock("/tmp/.X" + number.substr(0, number.find('.')) + "-lock");
        long pid = -1;
        if (lock >> pid)
            server_pid_ = static_cast<pid_t>(pid);
    }
    bool ready() const { return !name_.empty(); }
    const std::string& name() const { return name_; }
    pid_t server_pid() const { return server_pid_; } // -1: unknown (not measured)

  private:
    std::unique_ptr<VirtualDisplay> own_;
    std::string name_;
    pid_t server_pid_ = -1;
};

// Runs `body` in a child process and answers the figures it returns (doubles), or an empty
// vector when the child failed.
template <typename Body> std::vector<double> figures_from_child(Body body) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const std::vector<double> figures = body();
        const ssize_t size = static_cast<ssize_t>(figures.size() * sizeof(double));
        const bool sent = write(fds[1], figures.data(), static_cast<size_t>(size)) == size;
        std::fflush(nullptr);
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    std::vector<double> figures;
    double value;
    while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
        figures.push_back(value);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        figures.clear();
    return figures;
}

inline double median(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// How the window is drawn: the SDL renderer and, for OpenGL, the GL implementation behind it
// (llvmpipe on machines without a GPU), or SDL's window surface. Call on the window's thread.
inline std::string drawing_path(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    if (!renderer)
        return std::string("software scaling into the window surface (") +
               SDL_GetCurrentVideoDriver() + ")";
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::string name = std::string("SDL renderer ") + info.name;
    if (std::strncmp(info.name, "opengl", 6) == 0) {
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned GL_RENDERER_NAME = 0x1F01;
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            if (const unsigned char* gl = get(GL_RENDERER_NAME))
                name += std::string(" on ") + reinterpret_cast<const char*>(gl);
    }
    return name;
}
