#include "parallel_extraction.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace corvina {
namespace {

// How long the consumer waits before it runs its wait hook again (the
// window's message loop turns at least this often while a result is out).
constexpr auto kWaitSlice = std::chrono::milliseconds(5);
// Taken units kept for their memory.
constexpr std::size_t kSpareUnits = 64;
// Bytes a read takes when an input is read whole.
constexpr std::size_t kWholeInputRead = std::size_t{1} << 20;

// The threads take the lock for moments only, many times a file: a thread
// that finds it taken tries again for a while before it sleeps, since
// sleeping and being woken cost far more than the wait.
void LockSoon(std::unique_lock<std::mutex>& lock) {
    constexpr int kTries = 200;
    for (int i = 0; i < kTries; ++i) {
        if (lock.try_lock()) return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    lock.lock();
}

std::unique_lock<std::mutex> LockSoon(std::mutex& mutex) {
    std::unique_lock<std::mutex> lock(mutex, std::defer_lock);
    LockSoon(lock);
    return lock;
}

}  // namespace

ParallelExtraction::ParallelExtraction(std::vector<ParallelInput> inputs,
                                       const ParallelSettings& settings)
    : settings_(settings), maxUnitsInFlight_(32 * std::max(settings.threads, 1u)) {
    inputs_.resize(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) inputs_[i].source = std::move(inputs[i]);
    // The consumer is the last of the threads.
    const unsigned threads = std::max(settings.threads, 2u) - 1;
    workers_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

ParallelExtraction::~ParallelExtraction() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        stopReading_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

std::pair<std::int64_t, std::int64_t> ParallelExtraction::RangeOf(const Input& input,
                                                                  std::size_t unit) const {
    const std::int64_t begin = static_cast<std::int64_t>(unit) * settings_.unitSize;
    const bool last = unit + 1 == input.units.size();
    return {begin, last ? input.length : begin + settings_.unitSize};
}

void ParallelExtraction::WorkerLoop() {
    UnitScratch scratch;  // kept from unit to unit
    std::unique_lock lock = LockSoon(mutex_);
    Work work;
    while (NextWork(lock, work)) {
        if (work.open && !OpenInput(lock, work, scratch)) continue;
        ScanClaimedUnit(lock, work, scratch);
    }
}

bool ParallelExtraction::NextWork(std::unique_lock<std::mutex>& lock, Work& work) {
    for (;;) {
        if (stop_) return false;
        switch (FindWork(work)) {
            case Next::kWork:
                return true;
            case Next::kDone:
                return false;
            case Next::kWaitForInput:
            case Next::kWaitForRoom:
                WaitForWork(lock);
                break;
        }
    }
}

// The lowest unit in input order that may be claimed: units of inputs already
// open come before the next input to open. Reading ahead stops at the budget,
// but the unit the consumer waits for is always claimed, so the run goes on.
ParallelExtraction::Next ParallelExtraction::Peek() const {
    const bool haveUnit = !withUnitsToClaim_.empty();
    if (!haveUnit && nextToOpen_ == inputs_.size()) {
        // Nothing left, or nothing until an input being opened is open.
        return opening_ == 0 ? Next::kDone : Next::kWaitForInput;
    }
    const std::size_t input = haveUnit ? *withUnitsToClaim_.begin() : nextToOpen_;
    const bool needed =
        input == consumerInput_ && (!haveUnit || inputs_[input].nextUnit == consumerUnit_);
    const bool roomLeft = charged_ < settings_.budget && unitsInFlight_ < maxUnitsInFlight_;
    return needed || roomLeft ? Next::kWork : Next::kWaitForRoom;
}

ParallelExtraction::Next ParallelExtraction::FindWork(Work& work) {
    const Next next = Peek();
    if (next != Next::kWork) return next;
    work = Work{};
    if (!withUnitsToClaim_.empty()) {
        work.input = *withUnitsToClaim_.begin();
        Input& open = inputs_[work.input];
        Claim(open, open.nextUnit, work);
        if (open.nextUnit == open.units.size()) withUnitsToClaim_.erase(work.input);
    } else {
        work.input = nextToOpen_++;
        ++opening_;
        work.open = true;
        Input& opened = inputs_[work.input];
        opened.state = InputState::kOpening;
        opened.openCharge = static_cast<std::size_t>(settings_.unitSize);
        charged_ += opened.openCharge;
        ++unitsInFlight_;
    }
    return Next::kWork;
}

void ParallelExtraction::WaitForWork(std::unique_lock<std::mutex>& lock) {
    ++workersWaiting_;
    workAvailable_.wait(lock);
    --workersWaiting_;
}

// Called under the lock whenever work or room for it may have come up.
// Workers held back by the budget go on only once half of it is free again:
// one wake for many units rather than one for each unit the consumer takes
// (which, meanwhile, reads what it needs itself).
void ParallelExtraction::WakeWorkers() {
    if (workersWaiting_ == 0) return;
    const Next next = Peek();
    const bool roomForMany =
        charged_ <= settings_.budget / 2 && unitsInFlight_ <= maxUnitsInFlight_ / 2;
    if (next == Next::kDone || (next == Next::kWork && roomForMany)) workAvailable_.notify_all();
}

bool ParallelExtraction::MakesWholeInputTexts(const Input& input, std::size_t unit) const {
    return unit == 0 && settings_.wholeInputTexts &&
           static_cast<std::uint64_t>(input.length) <= settings_.wholeInputLimit;
}

void ParallelExtraction::Claim(Input& input, std::size_t unit, Work& work) {
    const auto [begin, end] = RangeOf(input, unit);
    Unit& claimed = input.units[unit];
    claimed.state = UnitState::kRunning;
    claimed.charge = static_cast<std::size_t>(std::max<std::int64_t>(end - begin, 0));
    // The worker holds the whole input while it makes its texts.
    if (MakesWholeInputTexts(input, unit)) claimed.charge += static_cast<std::size_t>(input.length);
    charged_ += claimed.charge;
    ++unitsInFlight_;
    input.nextUnit = unit + 1;
    work.unit = unit;
    work.file = input.file;
    // The input's last unit claimed, only the workers reading it hold the
    // file, so that it is closed as soon as they are done. Files held open
    // (mail files by the thousand) would grow the table of open files, which
    // the system grows for a process of several threads only after every
    // thread has passed a quiet point: milliseconds each time.
    if (input.nextUnit == input.units.size()) input.file.reset();
}

// Opens the input claimed in `work`; when it is a file to read, claims its
// first unit for this worker and offers the others to every worker. A file
// of one unit (most mail files) is read and scanned at once, before the lock
// is taken again, so that the whole file costs one hand-over. Returns true
// when the claimed first unit is still to be scanned.
bool ParallelExtraction::OpenInput(std::unique_lock<std::mutex>& lock, Work& work,
                                   UnitScratch& scratch) {
    const ParallelInput& source = inputs_[work.input].source;  // never changes
    std::shared_ptr<ReadOnlyFile> file;
    std::exception_ptr failure;
    std::optional<ScanOutcome> scanned;
    if (!source.standardInput) {
        // Texts of whole inputs are charged to the budget before they are made.
        std::unique_ptr<ScannedUnit> spare = settings_.wholeInputTexts ? nullptr : SpareUnit();
        lock.unlock();
        try {
            try {
                file = std::make_shared<ReadOnlyFile>(source.path);
            } catch (const ReadOnlyFileError& error) {
                throw FileReadError(source.path, error.what());
            }
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        if (file && spare && file->size() <= settings_.unitSize)
            scanned =
                ScanRange(*file, source.path, 0, file->size(), false, std::move(spare), scratch);
        LockSoon(lock);
        if (spare) Recycle(std::move(spare));
    }
    --opening_;
    Input& input = inputs_[work.input];
    charged_ -= input.openCharge;
    --unitsInFlight_;
    input.openCharge = 0;
    if (input.state == InputState::kDropped || stop_) {
        if (scanned) Recycle(std::move(scanned->result));
        WakeWorkers();
        return false;
    }
    if (source.standardInput) {
        input.state = InputState::kStream;
    } else if (failure) {
        input.state = InputState::kFailed;
        input.openFailure = failure;
    } else {
        input.state = InputState::kOpen;
        input.file = std::move(file);
        input.length = input.file->size();
        const std::int64_t unitSize = std::max<std::int64_t>(settings_.unitSize, 1);
        const std::int64_t units =
            std::max<std::int64_t>((input.length + unitSize - 1) / unitSize, 1);
        input.units.resize(static_cast<std::size_t>(units));
        Claim(input, 0, work);
        work.open = false;
        if (input.units.size() > 1) withUnitsToClaim_.insert(work.input);
        if (scanned) {
            Publish(work, std::move(*scanned));
            work.file.reset();
        }
    }
    if (consumerWaiting_) resultReady_.notify_one();
    WakeWorkers();
    return !work.open && !scanned;
}

void ParallelExtraction::ScanClaimedUnit(std::unique_lock<std::mutex>& lock, Work& work,
                                         UnitScratch& scratch) {
    const Input& input = inputs_[work.input];
    const std::string& path = input.source.path;  // never changes
    const auto [begin, end] = RangeOf(input, work.unit);
    const bool wholeInputTexts = MakesWholeInputTexts(input, work.unit);
    std::unique_ptr<ScannedUnit> result = SpareUnit();
    lock.unlock();
    ScanOutcome outcome =
        ScanRange(*work.file, path, begin, end, wholeInputTexts, std::move(result), scratch);
    LockSoon(lock);
    Publish(work, std::move(outcome));
    work.file.reset();
}

// The one job of a worker, done without the lock: one unit's bytes read and
// scanned, and for the first unit of an input the texts made of the whole input.
ParallelExtraction::ScanOutcome ParallelExtraction::ScanRange(
    ReadOnlyFile& file, const std::string& path, std::int64_t begin, std::int64_t end,
    bool wholeInputTexts, std::unique_ptr<ScannedUnit> result, UnitScratch& scratch) {
    ScanOutcome outcome;
    try {
        ScanUnit(file, path, begin, end, UnitScanSettings{settings_.chunkSize, settings_.knowledge},
                 scratch, *result, stopReading_);
    } catch (const std::exception&) {
        outcome.scanFailure = std::current_exception();
        result.reset();
    }
    if (wholeInputTexts && result && !result->failure) {
        // An input of one unit is in the buffer already, read to its end.
        const std::int64_t length = file.size();
        if (result->bytes == length)
            AddWholeInputTexts(std::string_view(scratch.buffer.data(), result->bytes), *result);
        else if (const std::optional<std::string> bytes = ReadWhole(file, length))
            AddWholeInputTexts(*bytes, *result);
    }
    outcome.memory = result ? result->MemoryUse() : 0;
    outcome.result = std::move(result);
    return outcome;
}

// Under the lock: hands a scanned unit to the consumer, or lets it go when
// the consumer dropped its input meanwhile.
void ParallelExtraction::Publish(const Work& work, ScanOutcome outcome) {
    Unit& unit = inputs_[work.input].units[work.unit];
    if (unit.state == UnitState::kGone) {
        // Dropped while it was read: the consumer has passed this input.
        Recycle(std::move(outcome.result));
        charged_ -= unit.charge;
        unit.charge = 0;
        --unitsInFlight_;
        WakeWorkers();
        return;
    }
    charged_ = charged_ - unit.charge + outcome.memory;
    unit.charge = outcome.memory;
    unit.result = std::move(outcome.result);
    unit.scanFailure = outcome.scanFailure;
    unit.state = UnitState::kReady;
    if (consumerWaiting_) resultReady_.notify_one();
}

// An input of several units is read once more, whole, for the texts made of
// it; its units' scans read it without failing, so a failure now (or the run
// stopping) leaves the texts out, as a run that could not read it whole would.
std::optional<std::string> ParallelExtraction::ReadWhole(ReadOnlyFile& file, std::int64_t length) {
    std::string bytes(static_cast<std::size_t>(length), '\0');
    std::size_t size = 0;
    try {
        while (size < bytes.size() && !stopReading_.load(std::memory_order_relaxed)) {
            const std::size_t got =
                file.ReadAt(static_cast<std::int64_t>(size), bytes.data() + size,
                            std::min(bytes.size() - size, kWholeInputRead));
            if (got == 0) break;  // the file shrank since it was opened
            size += got;
        }
    } catch (const ReadOnlyFileError&) {
        return std::nullopt;
    }
    if (stopReading_) return std::nullopt;
    bytes.resize(size);
    return bytes;
}

void ParallelExtraction::AddWholeInputTexts(std::string_view bytes, ScannedUnit& result) {
    try {
        result.wholeInputTexts = settings_.wholeInputTexts(bytes);
    } catch (const std::exception&) {
        result.wholeInputTextsFailure = std::current_exception();
    }
}

// A running unit is let go of by its worker, when it finds the unit gone.
void ParallelExtraction::Release(Unit& unit) {
    if (unit.state == UnitState::kReady) {
        charged_ -= unit.charge;
        --unitsInFlight_;
        unit.charge = 0;
        unit.result.reset();
    }
    unit.state = UnitState::kGone;
}

// Lets go of everything of an input the consumer is done with or passed over.
void ParallelExtraction::Drop(std::size_t position) {
    Input& input = inputs_[position];
    if (input.state == InputState::kDropped) return;
    for (Unit& unit : input.units) Release(unit);
    input.nextUnit = input.units.size();
    withUnitsToClaim_.erase(position);
    input.file.reset();  // workers still reading hold their own reference
    input.state = InputState::kDropped;
    WakeWorkers();
}

void ParallelExtraction::MoveTo(std::size_t position) {
    for (std::size_t passed = consumerInput_; passed < position && passed < inputs_.size();
         ++passed)
        Drop(passed);
    // Inputs passed over before they were opened are never opened.
    nextToOpen_ = std::max(nextToOpen_, std::min(position, inputs_.size()));
    if (position != consumerInput_) consumerUnit_ = 0;
    consumerInput_ = std::max(consumerInput_, position);
    WakeWorkers();
}

// The consumer does a worker's job while it waits, when there is one: it is
// one of the run's threads, and its sleeping and waking would cost more than
// its own part of the run.
void ParallelExtraction::WaitSlice(std::unique_lock<std::mutex>& lock,
                                   const std::function<void()>& wait) {
    Work work;
    if (!stop_ && FindWork(work) == Next::kWork) {
        if (!work.open || OpenInput(lock, work, consumerScratch_))
            ScanClaimedUnit(lock, work, consumerScratch_);
    } else {
        consumerWaiting_ = true;
        resultReady_.wait_for(lock, kWaitSlice);
        consumerWaiting_ = false;
    }
    if (!wait) return;
    lock.unlock();
    wait();
    LockSoon(lock);
}

bool ParallelExtraction::Open(std::size_t position, const std::function<void()>& wait) {
    std::unique_lock lock = LockSoon(mutex_);
    MoveTo(position);
    Input& input = inputs_.at(position);
    while (input.state == InputState::kWaiting || input.state == InputState::kOpening)
        WaitSlice(lock, wait);
    if (input.state == InputState::kFailed) {
        const std::exception_ptr failure = input.openFailure;
        Drop(position);
        std::rethrow_exception(failure);
    }
    if (input.state != InputState::kOpen) return false;
    // A file of one unit read already is taken now, in this hold of the
    // lock, for Read to go on with without taking it again (which lets go of
    // the input).
    if (input.units.size() == 1 && input.units[0].state == UnitState::kReady) {
        Recycle(std::move(taken_));
        consumerUnit_ = 0;
        bool dropped = false;
        TakeReady(position, 0, takenAtOpen_.scanFailure, dropped);
        takenAtOpen_.position = position;
    }
    return true;
}

// Waits for the input's unit at `index` and takes its result; `more` is false
// past the input's last unit. The input is let go of with its last unit, and
// the unit taken before goes back for a worker to fill again.
ScannedUnit* ParallelExtraction::TakeResult(std::size_t position, std::size_t index, ReadSink& sink,
                                            std::exception_ptr& scanFailure, bool& more,
                                            bool& dropped) {
    if (takenAtOpen_.position == position && index == 0) {
        takenAtOpen_.position = kNoInput;
        scanFailure = takenAtOpen_.scanFailure;
        more = true;
        dropped = true;  // its one unit
        return taken_.get();
    }
    takenAtOpen_.position = kNoInput;
    const std::function<void()> waiting = [&sink] { sink.Waiting(); };
    std::unique_lock lock = LockSoon(mutex_);
    Recycle(std::move(taken_));
    MoveTo(position);
    Input& input = inputs_.at(position);
    more = input.state == InputState::kOpen && index < input.units.size();
    if (!more) return nullptr;
    consumerUnit_ = index;
    WakeWorkers();
    while (input.units[index].state != UnitState::kReady) WaitSlice(lock, waiting);
    TakeReady(position, index, scanFailure, dropped);
    return taken_.get();
}

// Under the lock: takes the ready unit into taken_; the input is let go of
// with its last unit.
void ParallelExtraction::TakeReady(std::size_t position, std::size_t index,
                                   std::exception_ptr& scanFailure, bool& dropped) {
    Input& input = inputs_[position];
    Unit& unit = input.units[index];
    taken_ = std::move(unit.result);
    scanFailure = unit.scanFailure;
    Release(unit);
    if (index + 1 == input.units.size()) {
        Drop(position);
        dropped = true;
    }
}

// Keeps a taken unit's memory for the next unit a thread scans, so that the
// results' buffers are not made on one thread and freed on another each time.
void ParallelExtraction::Recycle(std::unique_ptr<ScannedUnit> unit) {
    // The pool holds at most this much, so that it never outweighs the budget.
    constexpr std::size_t kLargestSpare = std::size_t{64} << 10;
    if (!unit || spareUnits_.size() >= kSpareUnits || unit->MemoryUse() > kLargestSpare) return;
    unit->Clear();
    spareUnits_.push_back(std::move(unit));
}

std::unique_ptr<ScannedUnit> ParallelExtraction::SpareUnit() {
    if (spareUnits_.empty()) return std::make_unique<ScannedUnit>();
    std::unique_ptr<ScannedUnit> unit = std::move(spareUnits_.back());
    spareUnits_.pop_back();
    return unit;
}

bool ParallelExtraction::Read(std::size_t position, ExtractionRun& run, std::size_t inputIndex,
                              ReadSink& sink) {
    // Whatever way the reading ends, the input's units are let go of.
    struct DropAtEnd {
        ParallelExtraction& self;
        std::size_t position;
        bool dropped = false;
        ~DropAtEnd() {
            if (dropped) return;
            const std::unique_lock lock = LockSoon(self.mutex_);
            self.Drop(position);
        }
    } dropAtEnd{*this, position};
    const std::size_t chunkSize = std::max<std::size_t>(settings_.chunkSize, 1);
    UnitCarry carry;
    std::vector<OriginText> wholeInputTexts;
    std::exception_ptr wholeInputTextsFailure;
    for (std::size_t index = 0; !dropAtEnd.dropped; ++index) {
        std::exception_ptr scanFailure;
        bool more = false;
        ScannedUnit* const result =
            TakeResult(position, index, sink, scanFailure, more, dropAtEnd.dropped);
        if (!more) break;
        if (result && index == 0) {
            wholeInputTexts = std::move(result->wholeInputTexts);
            wholeInputTextsFailure = result->wholeInputTextsFailure;
        }
        if (scanFailure) {
            sink.BeforeRead();
            sink.Attempt(ReadStage::kScan, [&] { std::rethrow_exception(scanFailure); });
            return false;
        }
        // The yields a reading from the start makes before its reads of these bytes.
        const auto bytes = static_cast<std::size_t>(result->bytes);
        for (std::size_t read = 0; read < bytes; read += chunkSize) sink.BeforeRead();
        if (result->failure) sink.BeforeRead();  // before the read that failed
        std::vector<std::string_view> found;
        if (!sink.Attempt(ReadStage::kScan,
                          [&] { found = run.TakeUnit(*result, inputIndex, carry); }))
            return false;
        sink.Found(found);
        sink.Scanned(bytes);
        if (result->failure) {
            const std::exception_ptr failure = result->failure;
            sink.Attempt(ReadStage::kRead, [&] { std::rethrow_exception(failure); });
            return false;
        }
    }
    if (!sink.Attempt(ReadStage::kScan, [&] { run.EndUnits(carry); })) return false;
    if (wholeInputTextsFailure) {
        sink.Attempt(ReadStage::kScan, [&] { std::rethrow_exception(wholeInputTextsFailure); });
        return true;
    }
    for (const OriginText& text : wholeInputTexts) {
        std::vector<std::string> found;
        if (!sink.Attempt(ReadStage::kScan,
                          [&] { found = run.ReadText(text.text, inputIndex, text.origin); }))
            break;
        sink.Found(Views(found));
    }
    return true;
}

unsigned DefaultThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores;
}

}  // namespace corvina
