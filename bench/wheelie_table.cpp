// The wheelie table: the tests' human model on every bike, control mode and delay over many seeds,
// summed up as median hold, 25th percentile and how the attempts ended. Too slow for the test suite,
// so it is a tool of its own; each case runs in a child process, several at once.
//
//   wheelie_table [--seeds 20] [--jobs 6] [--cap 30] [--bikes 0,1,2,3,4] [--delays 0.15,0.2,0.25]
//                 [--controls Arrows,Joystick,Keys] [--target -30] [--high 1]
//   wheelie_table --landings 1 [--scenes TestTrack,Game] [--bikes ...] [--controls ...]
//     the landing table instead: let go cleanly at -15, -30 and -45 degrees and after a 0.7 s tap.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "scenarios/WheelieTrial.h"

namespace wc::test {
namespace {

// Turns the command line into a list of cases, runs each in a forked child and prints the results
// as a Markdown table. A child sends its finished text back through a pipe; the parent files it
// under the case's index and prints once all children are done, so the row order doesn't depend on
// which finishes first. The landing mode shares this machinery and differs in its case list, its
// trial function and its header.
struct Options {
    int seeds = 20;
    int jobs = 6;
    double cap = 30;
    float target = 0;
    std::vector<int> bikes{0, 1, 2, 3, 4};
    std::vector<double> delays{0.15, 0.2, 0.25};
    std::vector<Controls> controls{Controls::Arrows, Controls::Joystick, Controls::Keys};
    bool landings = false;
    bool high = false;
    std::vector<std::string> scenes{"TestTrack", "Game"};
};

// An empty string gives an empty list and a trailing comma adds nothing, but "1,,2" gives an empty
// middle item, which the number parsing in Parse would throw on.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, ',');) out.push_back(item);
    return out;
}

Options Parse(int argc, char** argv) {
    Options o;
    // Arguments are read as flag and value pairs, so switches need a value too: --landings and
    // --high are on only when followed by 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--seeds") o.seeds = std::stoi(value);
        else if (key == "--jobs") o.jobs = std::stoi(value);
        else if (key == "--cap") o.cap = std::stod(value);
        else if (key == "--target") o.target = std::stof(value);
        else if (key == "--landings") o.landings = value == "1";
        else if (key == "--high") o.high = value == "1";
        else if (key == "--scenes") o.scenes = Split(value);
        else if (key == "--bikes") {
            // Clearing the defaults first makes a given list replace them instead of adding to
            // them.
            o.bikes.clear();
            for (const auto& b : Split(value)) o.bikes.push_back(std::stoi(b));
        } else if (key == "--delays") {
            o.delays.clear();
            for (const auto& d : Split(value)) o.delays.push_back(std::stod(d));
        } else if (key == "--controls") {
            o.controls.clear();
            for (const auto& c : Split(value))
                o.controls.push_back(c == "Arrows" ? Controls::Arrows : c == "Joystick" ? Controls::Joystick : Controls::Keys);
        } else {
            std::fprintf(stderr, "unknown option %s\n", key.c_str());
            std::exit(2);
        }
    }
    return o;
}

// The wheelie table leaves scene empty and the landing table sets delay to 0; neither run function
// reads the field its mode leaves unset.
struct Case {
    int bike;
    Controls controls;
    double delay;
    std::string scene;
};

// One landing case: the three clean let-goes and the beginner's tap.
std::string RunLandingCase(const Case& c) {
    std::string out;
    // The last entry, 0, is a marker and not an angle: it selects the tap, with from set to -90
    // and tapSeconds to 0.7.
    for (const float from : {-15.0f, -30.0f, -45.0f, 0.0f}) {
        LandingSetup setup;
        setup.bike = c.bike;
        setup.controls = c.controls;
        setup.scene = c.scene;
        setup.from = from == 0 ? -90 : from;
        setup.tapSeconds = from == 0 ? 0.7 : 0;
        const LandingResult r = RunLandingTrial(setup);
        char line[320];
        // Each row carries its own line break, because one case returns four rows as a single
        // text.
        std::snprintf(line, sizeof line, "| %d | %s | %s | %s | %.1f | %.1f | %.1f | %.3f | %.3f | %.2f | %s | %d / %d |\n", c.bike,
                      ControlsName(c.controls).c_str(), c.scene.c_str(), from == 0 ? "tap 0.7 s" : std::to_string(static_cast<int>(from)).c_str(),
                      r.released, r.steepest, r.noseDown, r.rearLift, r.forkBeyond, r.settled, r.riderOn ? "on" : "OFF",
                      r.paid, r.earned);
        out += line;
    }
    return out;
}

// One case in this process: a line of the table.
std::string RunCase(const Case& c, const Options& o) {
    std::vector<double> holds, highs;
    std::map<std::string, int> ends;
    int riderOff = 0, paidWrong = 0;
    for (int s = 0; s < o.seeds; ++s) {
        WheelieTrialSetup setup;
        setup.bike = c.bike;
        setup.controls = c.controls;
        setup.delay = c.delay;
        // Every case uses the same seeds, 1000 to 1019 by default, so rows differ by their
        // settings and not by their draws.
        setup.seed = 1000u + static_cast<std::uint32_t>(s);
        setup.cap = o.cap;
        setup.target = o.target;
        setup.high = o.high;
        const WheelieTrialResult r = RunWheelieTrial(setup);
        holds.push_back(r.hold);
        highs.push_back(r.highHold);
        ++ends[TrialEndName(r.end)];
        if (!r.riderOn) ++riderOff;
        if (r.paid != r.earned) ++paidWrong;
    }
    // quantile needs sorted input. The two lists are sorted separately, so equal positions no
    // longer belong to the same attempt.
    std::sort(holds.begin(), holds.end());
    std::sort(highs.begin(), highs.end());
    auto quantile = [](const std::vector<double>& holds, double q) {
        // Interpolates between neighbours and needs at least one value. With 20 holds, q = 0.25
        // gives position 4.75: three quarters of the way from holds[4] to holds[5]. The median, at
        // 9.5, averages holds[9] and holds[10].
        const double at = q * static_cast<double>(holds.size() - 1);
        const auto lo = static_cast<std::size_t>(at);
        // Capped so that the last position, or a list of one, doesn't read past the end.
        const std::size_t hi = std::min(lo + 1, holds.size() - 1);
        return holds[lo] + (holds[hi] - holds[lo]) * (at - static_cast<double>(lo));
    };
    std::string endText;
    for (const auto& [name, count] : ends) endText += name + " " + std::to_string(count) + ", ";
    char line[256];
    std::snprintf(line, sizeof line, "| %d | %s | %.2f | %.1f | %.1f | %s| %d | %d | %.1f |", c.bike, ControlsName(c.controls).c_str(),
                  c.delay, quantile(holds, 0.5), quantile(holds, 0.25), endText.c_str(), riderOff, paidWrong, quantile(highs, 0.5));
    return line;
}

} // namespace
} // namespace wc::test

int main(int argc, char** argv) {
    using namespace wc::test;
    const Options o = Parse(argc, argv);
    std::vector<Case> cases;
    if (o.landings) {
        // The nesting sets the row order. The defaults make 2 * 5 * 3 = 30 landing cases, or 5 * 3
        // * 3 = 45 wheelie cases below.
        for (const auto& scene : o.scenes)
            for (int b : o.bikes)
                for (Controls c : o.controls) cases.push_back({b, c, 0, scene});
    } else {
        for (int b : o.bikes)
            for (Controls c : o.controls)
                for (double d : o.delays) cases.push_back({b, c, d, ""});
    }

    // Sized up front so that each result can go straight to its case's place.
    std::vector<std::string> lines(cases.size());
    std::map<pid_t, std::pair<std::size_t, int>> running;  // child -> case, read end
    std::size_t next = 0;
    // Waits for any child to exit and only then reads its pipe. That works because a child's text,
    // at most four short rows, fits in the pipe's buffer; a text too big for it would block the
    // child in write and leave this wait hanging.
    auto reap = [&] {
        int status = 0;
        const pid_t pid = wait(&status);
        auto it = running.find(pid);
        if (it == running.end()) return;
        std::string text;
        char buf[512];
        // Reads until end of file, which comes only when no process holds the write end any more.
        for (ssize_t n; (n = read(it->second.second, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
        close(it->second.second);
        // A child that died before writing leaves nothing in the pipe, and its case is shown as
        // failed.
        lines[it->second.first] = text.empty() ? "| failed |" : text;
        running.erase(it);
    };
    // Starts children while fewer than jobs are running, otherwise waits for one to finish. The
    // jobs option must be at least 1, or no case would ever start.
    while (next < cases.size() || !running.empty()) {
        if (next < cases.size() && static_cast<int>(running.size()) < o.jobs) {
            int fds[2];
            if (pipe(fds) != 0) return 1;
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const std::string line = o.landings ? RunLandingCase(cases[next]) : RunCase(cases[next], o);
                if (write(fds[1], line.data(), line.size()) < 0) _exit(1);
                // _exit ends the child without running the exit handlers or flushing the output
                // buffers it copied from the parent.
                _exit(0);
            }
            // The parent must drop its write end, or the read in reap would never see end of file.
            // Doing so before the next fork also keeps later children from inheriting it.
            close(fds[1]);
            running[pid] = {next, fds[0]};
            ++next;
        } else {
            reap();
        }
    }
    if (o.landings) {
        std::printf("| bike | controls | scene | let go at | released deg | steepest deg | nose-down deg | rear lift m | fork beyond m | settled s | rider | paid / earned |\n");
        std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
        for (const auto& l : lines) std::printf("%s", l.c_str());
        return 0;
    }
    std::printf("| bike | controls | delay s | median s | 25th pct s | how the longest stretch ended | rider off | paid wrong | median s past -60 |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const auto& l : lines) std::printf("%s\n", l.c_str());
    return 0;
}
