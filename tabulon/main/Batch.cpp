// Batch creation: every decay data set of many ENSDF files and folders, each converted as its
// own creation would convert it, several at a time, one JSON document each.
#include "main/Batch.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "create/Create.h"
#include "ensdf/CardStream.h"
#include "json/Json.h"
#include "main/BatchNames.h"
#include "main/Output.h"
#include "schema/DialectDescription.h"

namespace ensdf {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// One data set to convert: where it is and where its document goes.
struct Task {
    std::size_t file = 0;       // index into the input files
    std::size_t ordinal = 0;    // data set number within the file, from 0
    std::size_t firstLine = 0;  // 0-based line of its first card
    std::string output;         // path of the document
};

struct Outcome {
    bool failed = false;
    std::string message;  // of a failure
    double seconds = 0;
};

// The files named on the command line: a folder stands for its ".ens" files, sorted by name.
struct InputFiles {
    std::vector<std::string> files;
    std::vector<std::string> errors;  // folders that cannot be listed
};

InputFiles listInputs(const std::vector<std::string>& inputs) {
    InputFiles result;
    for (const std::string& input : inputs) {
        std::error_code ec;
        const fs::file_status status = fs::status(input, ec);
        if (fs::exists(status) && !fs::is_directory(status) && !fs::is_regular_file(status)) {
            // A pipe would be emptied by the first of the two readings and hang the second.
            result.errors.push_back(input + ": not a regular file (a pipe, device or socket): not read");
            continue;
        }
        if (!fs::is_directory(status)) {
            result.files.push_back(input);  // a file that cannot be read fails when it is read
            continue;
        }
        std::vector<std::string> names;
        for (fs::directory_iterator it(input, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (it->path().extension() == ".ens" && it->is_regular_file(typeError)) {
                names.push_back(it->path().filename().string());
            }
        }
        if (ec) {
            result.errors.push_back("cannot read folder " + input);
            continue;
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) result.files.push_back((fs::path(input) / name).string());
    }
    return result;
}

// What the first reading of the inputs found.
struct Plan {
    std::vector<Task> tasks;
    std::size_t skipped = 0;          // data sets that are not decay data sets
    std::vector<std::string> errors;  // files that cannot be read
};

// Reads every file once to find and name its decay data sets, so that the names do not depend
// on the order in which threads finish and progress knows the total. Only one data set is held
// at a time.
Plan planTasks(const std::vector<std::string>& files, const fs::path& outDir, const std::set<std::string>& reserved) {
    Plan plan;
    OutputNames names(reserved);
    CardBlock block;
    for (std::size_t f = 0; f < files.size(); ++f) {
        try {
            CardStream stream(files[f]);
            for (std::size_t ordinal = 0; stream.next(block); ++ordinal) {
                const std::optional<std::string> id = identificationCard(block.lines);
                std::string output;
                if (id) {
                    if (!isDecayDataset(*id)) {
                        ++plan.skipped;
                        continue;
                    }
                    output = (outDir / names.next(*id)).string();
                }
                // A data set without identification record is converted all the same: the
                // creation's own error is then its failure.
                plan.tasks.push_back(Task{f, ordinal, block.firstLine, std::move(output)});
            }
        } catch (const std::exception& e) {
            plan.errors.push_back(e.what());
        }
    }
    return plan;
}

// The work shared by the reader (the calling thread) and the converting threads.
class Batch {
public:
    Batch(const CliOptions& o, const std::vector<std::string>& files, std::vector<Task> tasks)
        : files_(files), tasks_(std::move(tasks)), outcomes_(tasks_.size()) {
        options_.historyAuthor = o.historyAuthor;
        options_.historyComment = o.historyComment;
        options_.historyDate = o.historyDate;
        options_.ensdfRounding = o.ensdfRounding;
        progress_ = !o.quiet && ::isatty(STDERR_FILENO) == 1;
    }

    void run(unsigned threads) {
        start_ = Clock::now();
        std::vector<std::thread> workers;
        std::vector<std::map<WarningKind, std::size_t>> kinds(threads);
        for (unsigned t = 0; t < threads; ++t) workers.emplace_back([this, &kinds, t] { work(kinds[t]); });
        readAll(threads);
        {
            std::unique_lock lock(mutex_);
            finished_ = true;
        }
        workReady_.notify_all();
        {
            std::unique_lock lock(mutex_);
            while (done_ < queued_) {
                doneChanged_.wait_for(lock, std::chrono::milliseconds(250));
                lock.unlock();
                showProgress();
                lock.lock();
            }
        }
        for (std::thread& w : workers) w.join();
        if (progress_) std::cerr << '\r' << std::string(lastProgressWidth_, ' ') << '\r' << std::flush;
        for (const auto& perThread : kinds) {
            for (const auto& [kind, count] : perThread) warningKinds_[kind] += count;
        }
        seconds_ = secondsSince(start_);
    }

    const std::vector<Task>& tasks() const { return tasks_; }
    const std::vector<Outcome>& outcomes() const { return outcomes_; }
    const std::map<WarningKind, std::size_t>& warningKinds() const { return warningKinds_; }
    double seconds() const { return seconds_; }

private:
    struct Job {
        std::size_t task = 0;
        std::vector<std::string> lines;
    };

    // Reads the files again and hands each data set of a task to the threads; the queue is
    // short, so that memory follows the data sets being converted.
    void readAll(unsigned threads) {
        const std::size_t capacity = 2 * static_cast<std::size_t>(threads);
        CardBlock block;
        std::size_t k = 0;
        while (k < tasks_.size()) {
            const std::size_t file = tasks_[k].file;
            try {
                CardStream stream(files_[file]);
                for (std::size_t ordinal = 0; k < tasks_.size() && tasks_[k].file == file && stream.next(block);
                     ++ordinal) {
                    if (ordinal != tasks_[k].ordinal) continue;
                    std::unique_lock lock(mutex_);
                    spaceReady_.wait(lock, [&] { return queue_.size() < capacity; });
                    queue_.push_back(Job{k, std::move(block.lines)});
                    ++queued_;
                    lock.unlock();
                    workReady_.notify_one();
                    block.lines.clear();
                    ++k;
                    showProgress();
                }
                for (; k < tasks_.size() && tasks_[k].file == file; ++k) fail(k, "the file changed during the run");
            } catch (const std::exception& e) {
                for (; k < tasks_.size() && tasks_[k].file == file; ++k) fail(k, e.what());
            }
        }
    }

    void fail(std::size_t k, const std::string& message) {
        outcomes_[k].failed = true;
        outcomes_[k].message = message;
    }

    void work(std::map<WarningKind, std::size_t>& kinds) {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                workReady_.wait(lock, [&] { return !queue_.empty() || finished_; });
                if (queue_.empty()) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            spaceReady_.notify_one();
            convert(job, kinds);
            {
                std::lock_guard lock(mutex_);
                ++done_;
            }
            doneChanged_.notify_all();
        }
    }

    void convert(Job& job, std::map<WarningKind, std::size_t>& kinds) {
        const Clock::time_point start = Clock::now();
        Outcome& outcome = outcomes_[job.task];
        const Task& task = tasks_[job.task];
        try {
            CreateReport report;
            const Json document = createJsonFromEnsdf(job.lines, options_, report);
            job.lines = {};
            // The folder was cleared of stale temporary files once, at the start. A pipe or
            // device at the document's name is no place for a document.
            std::error_code ec;
            const fs::file_status target = fs::status(task.output, ec);
            if ((fs::exists(target) && !fs::is_regular_file(target)) ||
                !writeFileSafely(task.output, [&document](std::ostream& out) { document.dump(out, 4); }, false)) {
                outcome.failed = true;
                outcome.message = "cannot write " + task.output;
            }
            for (const Warning& w : report.warnings) ++kinds[w.kind];
        } catch (const std::exception& e) {
            outcome.failed = true;
            outcome.message = e.what();
        }
        outcome.seconds = secondsSince(start);
    }

    // Data sets done of total, rate and time left, on one line rewritten in place.
    void showProgress() {
        if (!progress_) return;
        const Clock::time_point now = Clock::now();
        if (now - lastProgress_ < std::chrono::milliseconds(200)) return;
        lastProgress_ = now;
        std::size_t done = 0;
        {
            std::lock_guard lock(mutex_);
            done = done_;
        }
        const double elapsed = secondsSince(start_);
        const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0;
        std::string line = std::to_string(done) + "/" + std::to_string(tasks_.size()) + " data sets";
        if (rate > 0) {
            const double left = static_cast<double>(tasks_.size() - done) / rate;
            line += ", " + fixed(rate, 1) + " per second, " + fixed(left, 0) + " s left";
        }
        const std::size_t width = line.size();
        if (width < lastProgressWidth_) line.append(lastProgressWidth_ - width, ' ');
        lastProgressWidth_ = std::max(lastProgressWidth_, width);
        std::cerr << '\r' << line << std::flush;
    }

    const std::vector<std::string>& files_;
    const std::vector<Task> tasks_;
    std::vector<Outcome> outcomes_;  // one per task, each written by the one thread converting it
    CreateOptions options_;
    bool progress_ = false;

    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable spaceReady_;
    std::condition_variable doneChanged_;
    std::deque<Job> queue_;
    std::size_t queued_ = 0;
    std::size_t done_ = 0;
    bool finished_ = false;

    Clock::time_point start_;
    Clock::time_point lastProgress_;
    std::size_t lastProgressWidth_ = 0;
    std::map<WarningKind, std::size_t> warningKinds_;
    double seconds_ = 0;
};

// The folder's resolved path, for comparing the documents' paths with other files.
fs::path resolved(const fs::path& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path : p;
}

}  // namespace

int runBatch(const CliOptions& o) {
    const InputFiles inputs = listInputs(o.inputs);
    for (const std::string& file : inputs.files) {
        if (!o.reportPath.empty() && sameFile(o.reportPath, file)) {
            std::cerr << "--report and the input file name the same file: " << o.reportPath << '\n';
            return 2;
        }
    }
    std::error_code ec;
    fs::create_directories(o.outDir, ec);
    if (!fs::is_directory(o.outDir, ec)) {
        // Told as every other failure of the batch is: on standard error, with the exit code.
        std::cerr << "error: cannot create folder " << o.outDir << '\n';
        return 1;
    }
    removeStaleTemporaries(o.outDir);

    // Documents never take the name of the report or of an input file in the output folder.
    const fs::path outDir = resolved(o.outDir);
    std::set<std::string> reserved;
    auto reserve = [&](const std::string& path) {
        const fs::path p = resolved(path);
        if (p.parent_path() == outDir) reserved.insert(p.filename().string());
    };
    if (!o.reportPath.empty()) reserve(o.reportPath);
    for (const std::string& file : inputs.files) reserve(file);

    Plan plan = planTasks(inputs.files, fs::path(o.outDir), reserved);
    unsigned threads = o.threads != 0 ? o.threads : std::clamp(std::thread::hardware_concurrency(), 1u, 256u);
    threads = static_cast<unsigned>(std::clamp<std::size_t>(plan.tasks.size(), 1, threads));
    Batch batch(o, inputs.files, std::move(plan.tasks));
    batch.run(threads);

    // Failures, in input order, each with its file and line.
    std::string failures;
    std::size_t failed = 0;
    std::size_t slowest = batch.tasks().size();
    for (const std::string& e : inputs.errors) failures += "error: " + e + "\n";
    for (const std::string& e : plan.errors) failures += "error: " + e + "\n";
    for (std::size_t k = 0; k < batch.tasks().size(); ++k) {
        const Task& task = batch.tasks()[k];
        const Outcome& outcome = batch.outcomes()[k];
        if (slowest == batch.tasks().size() || outcome.seconds > batch.outcomes()[slowest].seconds) slowest = k;
        if (!outcome.failed) continue;
        ++failed;
        failures += "error: " + inputs.files[task.file] + ":" + std::to_string(task.firstLine + 1) + ": " +
                    outcome.message + "\n";
    }
    const bool anyFailure = failed > 0 || !inputs.errors.empty() || !plan.errors.empty();
    if (o.quiet) {
        // The failures are what a quiet run still owes its caller.
        std::cerr << failures << std::flush;
        return anyFailure ? 1 : 0;
    }

    const std::size_t total = batch.tasks().size();
    std::string report = "JSON schema version: " + dialectName(kCreatedDialect) +
                         " (+ spectralShape extension), files created in " + o.outDir + "\n";
    report += failures;
    report += std::to_string(total - failed) + " data set(s) converted, " + std::to_string(plan.skipped) +
              " skipped (not decay data sets), " + std::to_string(failed) + " failed; " +
              std::to_string(inputs.files.size()) + " file(s) read";
    const std::size_t unreadable = inputs.errors.size() + plan.errors.size();
    if (unreadable > 0) report += ", " + std::to_string(unreadable) + " could not be read";
    report += "\n";
    const double seconds = batch.seconds();
    report += fixed(seconds, 2) + " s with " + std::to_string(threads) + " thread(s)";
    if (seconds > 0) report += ", " + fixed(static_cast<double>(total) / seconds, 1) + " data set(s) per second";
    report += "\n";
    report += warningSummary(batch.warningKinds());
    if (slowest < total) {
        const Task& task = batch.tasks()[slowest];
        report += "slowest data set: " + inputs.files[task.file] + ":" + std::to_string(task.firstLine + 1) + " (" +
                  fixed(batch.outcomes()[slowest].seconds, 3) + " s)\n";
    }
    if (!writeReportText(o.reportPath, report)) {
        std::cerr << failures << "cannot write " << o.reportPath << '\n';
        return 1;
    }
    return anyFailure ? 1 : 0;
}

}  // namespace ensdf
