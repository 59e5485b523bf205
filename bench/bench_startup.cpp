// Process start to first frame: the built program is started as a process,
// runs the game's main menu (the "Game" scene) for one frame and says so; the
// time is taken from just before the process starts to the moment that line
// arrives, so tearing down afterwards is not counted. Headless, and in a
// window with the real video driver when a display is there (DISPLAY or
// WAYLAND_DISPLAY); without one the window figure is reported as skipped.
//   KESTRUNE_PROGRAM  the program to start (default: the one built beside this benchmark)
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double HEADLESS_TARGET_MS = 60;
constexpr double WINDOW_TARGET_MS = 250;
// The log line the program writes once its frames have run.
constexpr const char* FIRST_FRAME_MARKER = "ran 1 frames of 'Game'";

std::string Program() {
    if (const char* p = std::getenv("KESTRUNE_PROGRAM"); p && *p) return p;
    return std::string(KESTRUNE_BUILD_DIR) + "/kestrune";
}

std::string DataFolder() {
    static std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-startup-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    return folder;
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* v = std::getenv(name); v && *v) return true;
    }
    return false;
}

// Milliseconds from spawning the program to its first-frame line; negative when it never came.
double TimeToFirstFrame(bool headless) {
    std::vector<std::string> args = {Program(),  "-v", "run",        "--scene",   "Game",
                                     "--frames", "1",  "--data-dir", DataFolder()};
    if (headless) args.push_back("--headless");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The window run must use the display, whatever driver tests may have chosen.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind("SDL_VIDEODRIVER=", 0) == 0 && !headless) continue;
        env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeFd[2];
    if (pipe(pipeFd) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFd[1]);
    if (spawned != 0) {
        close(pipeFd[0]);
        std::fprintf(stderr, "bench_startup: cannot start %s\n", argv[0]);
        return -1;
    }
    std::string seen;
    double ms = -1;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFd[0], buffer, sizeof buffer)) > 0;) {
        seen.append(buffer, static_cast<size_t>(n));
        if (seen.find(FIRST_FRAME_MARKER) != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    // Drain the rest so the program never blocks on a full pipe while it quits.
    while (read(pipeFd[0], buffer, sizeof buffer) > 0) {
    }
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (ms < 0) std::fprintf(stderr, "bench_startup: no first frame from %s:\n%s\n", argv[0], seen.c_str());
    return ms;
}

std::vector<double> headlessSamples, windowSamples;

void Measure(benchmark::State& state, bool headless, std::vector<double>& samples) {
    for (auto _ : state) {
        const double ms = TimeToFirstFrame(headless);
        if (ms < 0) {
            state.SkipWithError("the program did not reach its first frame");
            return;
        }
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_StartupHeadless(benchmark::State& state) {
    Measure(state, true, headlessSamples);
}
BENCHMARK(BM_StartupHeadless)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_StartupWindow(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display (set DISPLAY, e.g. under Xvfb)");
        return;
    }
    Measure(state, false, windowSamples);
}
BENCHMARK(BM_StartupWindow)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(DataFolder());
    if (!headlessSamples.empty())
        std::printf("figure: startup_headless_ms %.1f target %.0f\n", Median(headlessSamples),
                    HEADLESS_TARGET_MS);
    if (!windowSamples.empty()) {
        std::printf("figure: startup_window_ms %.1f target %.0f\n", Median(windowSamples), WINDOW_TARGET_MS);
    } else {
        std::printf("startup_window_ms skipped: no display to open a window on\n");
    }
    return 0;
}
