// Reads and scans the inputs of a run on worker threads while one consumer,
// the caller's thread, takes the results into the run strictly in input
// order: the run's addresses, their order and its knowledge are exactly those
// of reading the inputs one after the other, whatever the number of threads,
// the unit size or the timing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "chunked_file_reader.h"
#include "extraction_run.h"
#include "read_loop.h"
#include "text_origin.h"
#include "unit_scan.h"

namespace corvina {

struct ParallelSettings {
    // Threads that read and scan: the consumer (the caller's thread, which
    // reads and scans too while it waits for a result) and one worker thread
    // fewer than this; at least one worker.
    unsigned threads = 2;
    // A larger file is cut into units of this many bytes, scanned side by side.
    std::int64_t unitSize = kDefaultUnitSize;
    std::size_t chunkSize = ChunkedFileReader::kChunkSize;  // bytes per read
    bool knowledge = false;  // as the run the results go to (ExtractionRun::GathersKnowledge)
    // Units read ahead of the consumer, and the memory their results hold, stay
    // under this many bytes (the unit the consumer waits for is always read).
    std::size_t budget = std::size_t{16} << 20;
    // When set, the texts an input holds besides its own bytes (decoded mail,
    // say), made from its whole bytes on the worker that reads its first unit,
    // and read as the same input after its own bytes were taken in whole.
    // Only inputs of at most `wholeInputLimit` bytes are given to it; while
    // one is, its bytes count against the budget. It is called on several
    // threads at once.
    std::function<std::vector<OriginText>(std::string_view bytes)> wholeInputTexts;
    std::size_t wholeInputLimit = 0;
};

// The threads a run uses when none are asked for: one per processor core.
unsigned DefaultThreads();

// One input: a regular file's path, or standard input, which cannot be read
// ahead: the consumer reads it itself when it comes to it.
struct ParallelInput {
    std::string path;
    bool standardInput = false;
};

class ParallelExtraction {
  public:
    // Starts the workers at once.
    ParallelExtraction(std::vector<ParallelInput> inputs, const ParallelSettings& settings);
    // Stops the workers: a unit being read ends at its next chunk.
    ~ParallelExtraction();
    ParallelExtraction(const ParallelExtraction&) = delete;
    ParallelExtraction& operator=(const ParallelExtraction&) = delete;

    // The consumer's calls. Inputs are taken at rising positions; positions
    // passed over are dropped. `wait` (in Read the sink's Waiting) is run
    // every few milliseconds while a worker's result is not in yet.

    // Waits until the input at `position` has been opened. Throws its
    // FileReadError when it could not be (as ChunkedFileReader's constructor);
    // false for standard input, which the caller reads itself.
    bool Open(std::size_t position, const std::function<void()>& wait);
    // After Open returned true: takes the input's units into the run through
    // the sink, as ExtractionRun::ReadFile reads the file through the read
    // loop: per unit, BeforeRead once for each chunk it was read in, Attempt
    // for taking it in, its new addresses to Found and its bytes to Scanned;
    // a failed read goes to Attempt(kRead) after the addresses read before it.
    // Then, when the whole input was taken in, the texts of wholeInputTexts,
    // each through ExtractionRun::ReadText, as the sequential run reads them.
    // Returns true when the whole input was taken in.
    bool Read(std::size_t position, ExtractionRun& run, std::size_t inputIndex, ReadSink& sink);

  private:
    enum class UnitState { kUnclaimed, kRunning, kReady, kGone };
    struct Unit {
        UnitState state = UnitState::kUnclaimed;
        std::size_t charge = 0;  // bytes counted against the budget
        std::unique_ptr<ScannedUnit> result;
        std::exception_ptr scanFailure;  // the scan itself failed (memory, the pattern's limits)
    };
    enum class InputState { kWaiting, kOpening, kOpen, kFailed, kStream, kDropped };
    struct Input {
        ParallelInput source;
        InputState state = InputState::kWaiting;
        std::shared_ptr<ReadOnlyFile> file;
        std::int64_t length = 0;
        std::size_t openCharge = 0;
        std::vector<Unit> units;
        std::size_t nextUnit = 0;  // the next to claim
        std::exception_ptr openFailure;
    };
    // What a worker takes on: opening an input, or reading one of its units.
    struct Work {
        std::size_t input = 0;
        bool open = false;
        std::size_t unit = 0;
        std::shared_ptr<ReadOnlyFile> file;
    };

    enum class Next { kWork, kWaitForInput, kWaitForRoom, kDone };
    void WorkerLoop();
    bool NextWork(std::unique_lock<std::mutex>& lock, Work& work);
    Next Peek() const;
    Next FindWork(Work& work);
    // A unit read and scanned, for its taker.
    struct ScanOutcome {
        std::unique_ptr<ScannedUnit> result;
        std::exception_ptr scanFailure;
        std::size_t memory = 0;  // what the result holds, for the budget
    };
    bool OpenInput(std::unique_lock<std::mutex>& lock, Work& work, UnitScratch& scratch);
    void ScanClaimedUnit(std::unique_lock<std::mutex>& lock, Work& work, UnitScratch& scratch);
    ScanOutcome ScanRange(ReadOnlyFile& file, const std::string& path, std::int64_t begin,
                          std::int64_t end, bool wholeInputTexts,
                          std::unique_ptr<ScannedUnit> result, UnitScratch& scratch);
    void Publish(const Work& work, ScanOutcome outcome);
    void WaitForWork(std::unique_lock<std::mutex>& lock);
    void WakeWorkers();
    void Claim(Input& input, std::size_t unit, Work& work);
    void MoveTo(std::size_t position);
    void Drop(std::size_t position);
    void Release(Unit& unit);
    void WaitSlice(std::unique_lock<std::mutex>& lock, const std::function<void()>& wait);
    ScannedUnit* TakeResult(std::size_t position, std::size_t index, ReadSink& sink,
                            std::exception_ptr& scanFailure, bool& more, bool& dropped);
    void TakeReady(std::size_t position, std::size_t index, std::exception_ptr& scanFailure,
                   bool& dropped);
    void Recycle(std::unique_ptr<ScannedUnit> unit);
    std::unique_ptr<ScannedUnit> SpareUnit();
    std::pair<std::int64_t, std::int64_t> RangeOf(const Input& input, std::size_t unit) const;
    bool MakesWholeInputTexts(const Input& input, std::size_t unit) const;
    std::optional<std::string> ReadWhole(ReadOnlyFile& file, std::int64_t length);
    void AddWholeInputTexts(std::string_view bytes, ScannedUnit& result);

    const ParallelSettings settings_;
    const std::size_t maxUnitsInFlight_;
    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable resultReady_;
    std::vector<Input> inputs_;
    std::set<std::size_t> withUnitsToClaim_;  // open inputs with unclaimed units
    std::size_t nextToOpen_ = 0;
    std::size_t opening_ = 0;        // inputs being opened now
    std::size_t consumerInput_ = 0;  // the input the consumer is at
    std::size_t consumerUnit_ = 0;   // and the unit it takes next
    std::size_t charged_ = 0;        // bytes counted against the budget
    std::size_t unitsInFlight_ = 0;  // claimed, not yet taken or dropped
    bool consumerWaiting_ = false;
    std::size_t workersWaiting_ = 0;
    bool stop_ = false;
    std::atomic<bool> stopReading_{false};
    UnitScratch consumerScratch_;                           // for the units the consumer reads
    std::vector<std::unique_ptr<ScannedUnit>> spareUnits_;  // taken units, for their memory
    std::unique_ptr<ScannedUnit> taken_;                    // the unit the consumer took last
    // An input of one unit whose unit Open took already, for Read.
    static constexpr std::size_t kNoInput = static_cast<std::size_t>(-1);
    struct {
        std::size_t position = kNoInput;
        std::exception_ptr scanFailure;
    } takenAtOpen_;
    std::vector<std::thread> workers_;
};

}  // namespace corvina
