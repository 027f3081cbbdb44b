#include "machines/listinfo_xml.h"

#include "core/text_lines.h"
#include "machines/listing_scanner.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace machines {

using namespace listing;

namespace {

// An INI file made of fresh sections, written in one go. Sections and keys
// compare without regard to case; a repeated key keeps its place and takes the
// new value, as the INI writer does.
class IniBuilder {
public:
    void set(sv section, sv key, sv value)
    {
        const std::string sectionKey = lowerCopy(section);
        auto it = index_.find(sectionKey);
        if (it == index_.end()) {
            it = index_.emplace(sectionKey, sections_.size()).first;
            sections_.push_back(Section{std::string(section), {}, {}});
        }
        Section& s = sections_[it->second];
        const auto [at, added] = s.index.try_emplace(lowerCopy(key), s.keys.size());
        if (added) s.keys.emplace_back(std::string(key), std::string(value));
        else s.keys[at->second].second.assign(value);
    }
    bool empty() const { return sections_.empty(); }
    // One empty line between sections when `spaced`.
    QByteArray bytes(bool spaced) const
    {
        QByteArray out;
        for (size_t i = 0; i < sections_.size(); ++i) {
            if (i && spaced) out += "\r\n";
            out += '[';
            append(out, sections_[i].name);
            out += "]\r\n";
            for (const auto& [k, v] : sections_[i].keys) {
                append(out, k);
                out += '=';
                append(out, v);
                out += "\r\n";
            }
        }
        return out;
    }

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
        std::unordered_map<std::string, size_t> index;  // lower-case key -> place in keys
    };
    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace

CatverCategories CatverCategories::fromBytes(QByteArrayView ini)
{
    CatverCategories result;
    bool inSection = false;
    bool seenSection = false;
    auto trim = [](sv s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    };
    bool first = true;
    core::ForEachLine(ini, [&](QByteArrayView raw) {
        sv line = trim(sv(raw.data(), size_t(raw.size())));
        if (first && line.substr(0, 3) == "\xEF\xBB\xBF") line = trim(line.substr(3));
        first = false;
        if (!line.empty() && line.front() == '[') {
            // Only the first [Category] section counts.
            size_t close = line.find(']');
            if (close == sv::npos) close = line.size();
            const bool isCategory = lowerCopy(trim(line.substr(1, close - 1))) == "category";
            inSection = isCategory && !seenSection;
            if (isCategory) seenSection = true;
            return;
        }
        if (!inSection) return;
        const size_t eq = line.find('=');
        if (eq == sv::npos || eq == 0) return;
        // A record line cannot hold a double quote, so none is kept.
        std::string value(trim(line.substr(eq + 1)));
        value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
        result.map_.try_emplace(lowerCopy(trim(line.substr(0, eq))), std::move(value));
    });
    return result;
}

const std::string* CatverCategories::find(QByteArrayView shortName) const
{
    const auto it = map_.find(lowerCopy(sv(shortName.data(), size_t(shortName.size()))));
    return it == map_.end() ? nullptr : &it->second;
}

std::vector<std::string> ReadOtherNames(QByteArrayView otherTxt)
{
    std::vector<std::string> names;
    core::ForEachLine(otherTxt, [&](QByteArrayView raw) {
        const sv line(raw.data(), size_t(raw.size()));
        if (line.empty() || line.find('[') != sv::npos || line.find('#') != sv::npos) return;
        names.emplace_back(line);
    });
    return names;
}

namespace {

// True when the line [ls, le) is the first line of a machine that is not a
// device, with no tab after its indent: reading it starts from an empty record.
bool startsFreshMachine(const char* ls, const char* le)
{
    if (le > ls && le[-1] == '\r') --le;
    while (ls < le && *ls == '\t') ++ls;
    if (le - ls < 9 || std::memcmp(ls, "<machine ", 9) != 0) return false;
    if (memchr(ls, '\t', size_t(le - ls))) return false;
    return !findIn(ls, le, R"(isdevice="yes")");
}

// True when the line [ls, le) ends a machine.
bool endsMachine(const char* ls, const char* le)
{
    while (ls < le && *ls == '\t') ++ls;
    return le - ls >= 6 && std::memcmp(ls, "</mach", 6) == 0;
}

}  // namespace

struct ListingBuilder::Impl {
    Impl(const std::vector<std::string>& otherNames, const CatverCategories* catver, const ListingHooks& hooks,
         const ListingBuildOptions& options)
        : catver(catver), hooks(hooks), pieceBytes(std::max<qsizetype>(options.pieceBytes, 1))
    {
        others.insert(otherNames.begin(), otherNames.end());
        threads = options.threads > 0 ? options.threads : int(std::max(1u, std::thread::hardware_concurrency()));
        pending.reserve(pieceBytes + (qsizetype(1) << 16));
    }

    ~Impl()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        workReady.notify_all();
        for (std::thread& t : workers) t.join();
    }

    // --- Cutting the listing into pieces ---

    void take(qsizetype from)
    {
        const char* fresh = pending.constData() + from;
        const qsizetype n = pending.size() - from;
        total += n;
        tail.append(fresh + std::max<qsizetype>(0, n - 256), size_t(std::min<qsizetype>(n, 256)));
        if (tail.size() > 512) tail.erase(0, tail.size() - 256);
        if (!sepKnown) {
            // Files with no LF at all but CRs use the lone CR as their line end:
            // until an LF is seen nothing is cut, and finish() decides.
            if (!memchr(fresh, '\n', size_t(n))) return;
            sepKnown = true;
        }
        if (pending.size() >= pieceBytes) cut();
    }

    // Cuts the pending bytes before the last line that starts a fresh machine
    // right after a line that ends one; the piece before goes to be read.
    void cut()
    {
        const char* b = pending.constData();
        const char* lastSep = static_cast<const char*>(memrchr(b, sep, size_t(pending.size())));
        if (!lastSep) return;
        qsizetype at = 0;
        const char* le = lastSep;
        while (true) {
            const char* prevSep = static_cast<const char*>(memrchr(b, sep, size_t(le - b)));
            if (!prevSep) break;
            const char* ls = prevSep + 1;
            if (ls - b < searched) break;
            if (startsFreshMachine(ls, le)) {
                const char* prevStart = static_cast<const char*>(memrchr(b, sep, size_t(prevSep - b)));
                if (endsMachine(prevStart ? prevStart + 1 : b, prevSep)) {
                    at = ls - b;
                    break;
                }
            }
            le = prevSep;
        }
        searched = (lastSep + 1) - b;
        if (at == 0) return;
        QByteArray piece = std::move(pending);
        pending = spare();
        pending.append(piece.constData() + at, piece.size() - at);
        piece.truncate(at);
        searched = std::max<qsizetype>(0, searched - at);
        submit(std::move(piece));
    }

    QByteArray spare()
    {
        QByteArray b;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!pool.empty()) {
                b = std::move(pool.back());
                pool.pop_back();
            }
        }
        b.resize(0);
        b.reserve(pieceBytes + (qsizetype(1) << 16));
        return b;
    }

    // --- Reading pieces ---

    Piece scan(QByteArrayView bytes, Files& files) const
    {
        return ScanPiece(bytes.data(), bytes.data() + bytes.size(), sep, others, catver, files);
    }

    // The bytes [from, from + bytes.size()) of a whole listing that a thread has read.
    struct Window {
        QByteArray bytes;
        qint64 from = 0;
        bool atEnd = false;
        qint64 to() const { return from + bytes.size(); }
    };

    // What a reading thread keeps from one piece to the next.
    struct Reader {
        Window window;
        Files files;
    };

    // A piece is either bytes of its own (`bytes`) or piece `whole` of a whole
    // listing, which the thread that reads it reads itself.
    struct Job {
        QByteArray bytes;
        qint64 whole = -1;
        size_t index = 0;
    };

    void submit(QByteArray piece) { submit(Job{std::move(piece)}); }

    void submit(Job job)
    {
        if (threads == 1) {
            join(read(job, ownReader));
            ++submitted;
            ++joined;
            if (hooks.pump) hooks.pump();
            return;
        }
        if (workers.empty())
            for (int i = 0; i < threads; ++i) workers.emplace_back([this] { work(); });
        // Pieces in flight are bounded, so memory stays small when reading outruns the workers.
        while (submitted - joined >= size_t(threads) + 2) joinNext(true);
        {
            std::lock_guard<std::mutex> lock(mutex);
            job.index = submitted++;
            jobs.push_back(std::move(job));
        }
        workReady.notify_one();
        joinReady();
        if (hooks.pump) hooks.pump();
    }

    void work()
    {
        Reader reader;  // kept for this thread's next piece
        std::unique_lock<std::mutex> lock(mutex);
        while (true) {
            workReady.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            const bool skip = failedPiece;
            lock.unlock();
            Piece result = skip ? Piece{} : read(job, reader);
            lock.lock();
            if (!job.bytes.isNull()) pool.push_back(std::move(job.bytes));
            done.emplace(job.index, std::move(result));
            pieceDone.notify_all();
        }
    }

    Piece read(const Job& job, Reader& reader) const
    {
        if (job.whole < 0) return scan(job.bytes, reader.files);
        try {
            return scan(wholePiece(job.whole, reader.window), reader.files);
        } catch (...) {
            Piece failed;
            failed.readError = std::current_exception();
            return failed;
        }
    }

    // --- A whole listing read at any offset ---
    // Piece k is the bytes from cutAt(k * pieceBytes) to cutAt((k + 1) * pieceBytes),
    // found and read by the thread that reads the piece: no thread reads for the others.

    // A line that ends a machine is short: the line before a cut is looked for this far back.
    static constexpr qint64 kLookBack = 256;
    // How far past a piece's end a thread reads on, looking for the cut (machines are some KB).
    static constexpr qint64 kStep = qint64(1) << 16;

    void takeWhole(qint64 size, ListingBuilder::ReadAt read)
    {
        readAt = std::move(read);
        wholeSize = total = size;
        QByteArray end(qsizetype(std::min<qint64>(size, 256)), Qt::Uninitialized);
        end.resize(readAt(size - end.size(), end.data(), end.size()));
        tail.assign(end.constData(), size_t(end.size()));
        sep = wholeLineEnd();
        sepKnown = true;
        const qint64 count = (size + pieceBytes - 1) / pieceBytes;
        for (qint64 k = 0; k < count && !failure; ++k) submit(Job{QByteArray(), k});
    }

    // LF when the listing has one, else CR when it has one.
    char wholeLineEnd() const
    {
        QByteArray chunk(qsizetype(1) << 16, Qt::Uninitialized);
        bool cr = false;
        for (qint64 at = 0; at < wholeSize; at += chunk.size()) {
            const qsizetype n = readAt(at, chunk.data(), chunk.size());
            if (memchr(chunk.constData(), '\n', size_t(n))) return '\n';
            cr = cr || memchr(chunk.constData(), '\r', size_t(n));
            if (n < chunk.size()) break;
        }
        return cr ? '\r' : '\n';
    }

    // Reads more of the listing into the window, to at least `upTo` unless it ends first.
    void extend(Window& w, qint64 upTo) const
    {
        while (!w.atEnd && w.to() < upTo) {
            const qint64 at = w.to();
            const qsizetype want = qsizetype(upTo - at);
            const qsizetype had = w.bytes.size();
            w.bytes.resize(had + want);
            const qsizetype got = readAt(at, w.bytes.data() + had, want);
            w.bytes.resize(had + got);
            if (got < want) w.atEnd = true;
        }
    }

    // Where the line end at or after `p` lies in the window (read on as needed), or -1 at the end.
    qint64 lineEndFrom(Window& w, qint64 p) const
    {
        while (true) {
            if (p < w.to()) {
                const char* d = w.bytes.constData();
                const void* s = memchr(d + (p - w.from), sep, size_t(w.to() - p));
                if (s) return w.from + (static_cast<const char*>(s) - d);
                p = w.to();
            }
            if (w.atEnd) return -1;
            extend(w, w.to() + kStep);
        }
    }

    // The first line at or after `x` that starts a fresh machine right after a
    // line that ends one (found within kLookBack bytes), or the listing's end.
    // It reads nothing before x - kLookBack - 1, so every thread finds the same.
    qint64 cutAt(Window& w, qint64 x) const
    {
        if (x <= 0) return 0;
        if (x >= wholeSize) return wholeSize;
        extend(w, x);
        if (w.to() < x) return wholeSize;  // the file became shorter than it was
        qint64 p = x;
        if (w.bytes[qsizetype(p - 1 - w.from)] != sep) {
            const qint64 s = lineEndFrom(w, p);
            if (s < 0) return wholeSize;
            p = s + 1;
        }
        while (p < wholeSize) {
            const qint64 s = lineEndFrom(w, p);
            const qint64 le = s < 0 ? w.to() : s;
            const char* d = w.bytes.constData() - w.from;  // indexed by listing offsets
            if (startsFreshMachine(d + p, d + le)) {
                const qint64 lo = std::max<qint64>(0, p - 1 - kLookBack);
                const void* before = memrchr(d + lo, sep, size_t(p - 1 - lo));
                if (before || lo == 0) {
                    const char* ps = before ? static_cast<const char*>(before) + 1 : d;
                    if (endsMachine(ps, d + p - 1)) return p;
                }
            }
            if (s < 0) break;
            p = s + 1;
        }
        return wholeSize;
    }

    // Piece k of a whole listing, read into the window.
    QByteArrayView wholePiece(qint64 k, Window& w) const
    {
        const qint64 x = k * pieceBytes;
        w.bytes.resize(0);
        // Room for the piece, the bytes before it and a step or two past its end, so the window seldom grows.
        w.bytes.reserve(qsizetype(kLookBack + 1 + pieceBytes + 2 * kStep));
        w.from = std::max<qint64>(0, x - kLookBack - 1);
        w.atEnd = false;
        extend(w, x + pieceBytes + kStep);
        const qint64 from = cutAt(w, x);
        const qint64 to = cutAt(w, x + pieceBytes);
        extend(w, to);
        if (to <= from) return {};
        return QByteArrayView(w.bytes.constData() + (from - w.from), to - from);
    }

    // Joins the next piece in listing order; waits for it when `wait`. False when it is not read yet.
    bool joinNext(bool wait)
    {
        Piece piece;
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (wait) pieceDone.wait(lock, [this] { return done.count(joined) != 0; });
            auto it = done.find(joined);
            if (it == done.end()) return false;
            piece = std::move(it->second);
            done.erase(it);
        }
        join(std::move(piece));
        ++joined;
        return true;
    }

    void joinReady()
    {
        while (joinNext(false)) {
        }
    }

    // --- Joining the pieces in listing order ---

    void join(Piece&& p)
    {
        if (failure) return;
        if (p.empty && !p.readError) return;
        if (p.readError) {
            failure = p.readError;
            std::lock_guard<std::mutex> lock(mutex);
            failedPiece = true;
            return;
        }
        if (p.failure != Piece::Failure::None) {
            const std::string what = p.failure == Piece::Failure::DamagedLine
                                         ? "Line " + std::to_string(linesBefore + p.failedLine) +
                                               " of listinfo.xml is damaged"
                                         : std::string("listinfo.xml ends inside a machine");
            failure = std::make_exception_ptr(ListingError(what, p.step));
            std::lock_guard<std::mutex> lock(mutex);
            failedPiece = true;
            return;
        }
        linesBefore += p.lines;
        for (const IniSet& set : p.biosSets) biosIni.set(set.section, set.key, set.value);
        for (const IniSet& set : p.softFilters) softFilter.set(set.section, set.key, set.value);
        for (std::string& name : p.devicesWithROMs) devicesWithROMs.insert(std::move(name));
        out.arcadeCount += p.arcadeCount;
        out.otherCount += p.otherCount;
        lastDescription = std::move(p.lastDescription);
        report(out.arcadeCount, shownArcade, hooks.arcadeCount);
        report(out.otherCount, shownOther, hooks.otherCount);
        // The files are put together once, at the end, when their sizes are known.
        p.biosSets.clear();
        p.softFilters.clear();
        p.devicesWithROMs.clear();
        pieces.push_back(std::move(p));
    }

    // Shows the newest count among the first and every 25th that was reached.
    static void report(int count, int& shown, const std::function<void(int)>& hook)
    {
        const int reached = count >= 25 ? count - count % 25 : (count >= 1 ? 1 : 0);
        if (reached <= shown) return;
        shown = reached;
        if (hook) hook(reached);
    }

    // A file's bytes of one piece. Devices usually follow the machines that use
    // them, so whether a machine needs device ROMs is known only at the end: its
    // record leaves the field open and it is filled in here, in a copy.
    QByteArray resolve(Piece& p, const QByteArray& bytes, const std::vector<Patch>& open, std::vector<char>& hasROMs) const
    {
        if (open.empty()) return bytes;
        if (hasROMs.size() != p.refNames.size()) {
            hasROMs.resize(p.refNames.size());
            for (size_t i = 0; i < p.refNames.size(); ++i) hasROMs[i] = devicesWithROMs.count(p.refNames[i]) != 0;
        }
        QByteArray done;
        done.reserve(bytes.size() + qsizetype(open.size()) * 3);
        qsizetype at = 0;
        for (const Patch& patch : open) {
            bool yes = false;
            for (size_t i = patch.refBegin; i < patch.refEnd && !yes; ++i) yes = hasROMs[p.refs[i]] != 0;
            done.append(bytes.constData() + at, patch.offset - at);
            done.append(yes ? "Yes" : "No");
            at = patch.offset;
        }
        done.append(bytes.constData() + at, bytes.size() - at);
        return done;
    }

    ListingBuild finish(int finishThreads)
    {
        if (!sepKnown) sep = memchr(pending.constData(), '\r', size_t(pending.size())) ? '\r' : '\n';
        if (!pending.isEmpty()) submit(std::move(pending));
        pending = QByteArray();
        while (joined < submitted) joinNext(true);
        if (failure) std::rethrow_exception(failure);
        // The device ROMs of each piece and the two INI files are put together side by side.
        std::vector<std::array<QByteArray, 6>> bytes(pieces.size());
        auto resolvePieces = [this, &bytes](size_t first, size_t step) {
            for (size_t i = first; i < pieces.size(); i += step) {
                Piece& p = pieces[i];
                std::vector<char> hasROMs;
                hasROMs.reserve(p.refNames.size());
                std::array<QByteArray, 6>& b = bytes[i];
                b[0] = resolve(p, p.arcadeInfo, p.arcadePatches, hasROMs);
                b[1] = resolve(p, p.otherInfo, p.otherPatches, hasROMs);
                b[2] = std::move(p.crcInfo);
                b[3] = std::move(p.biosFilter);
                b[4] = std::move(p.arcadeBios);
                b[5] = std::move(p.otherBios);
                p = Piece{};
            }
        };
        const size_t helpers = size_t(std::max(1, finishThreads > 0 ? finishThreads : threads));
        std::vector<std::thread> side;
        if (helpers > 1) {
            side.emplace_back([this] { out.biosIni = biosIni.bytes(false); });
            side.emplace_back([this] { out.softFilterIni = softFilter.bytes(true); });
            for (size_t h = 1; h < helpers; ++h) side.emplace_back(resolvePieces, h, helpers);
        } else {
            out.biosIni = biosIni.bytes(false);
            out.softFilterIni = softFilter.bytes(true);
        }
        resolvePieces(0, helpers);
        for (std::thread& t : side) t.join();
        ListingText* texts[] = {&out.arcadeInfo, &out.otherInfo,  &out.crcInfo,
                                &out.biosFilter, &out.arcadeBios, &out.otherBios};
        for (std::array<QByteArray, 6>& b : bytes)
            for (size_t f = 0; f < 6; ++f)
                if (!b[f].isEmpty()) texts[f]->parts.push_back(std::move(b[f]));
        pieces.clear();
        out.lastDescription = QString::fromUtf8(lastDescription.data(), qsizetype(lastDescription.size()));
        return std::move(out);
    }

    std::unordered_set<std::string> others;
    const CatverCategories* catver;
    ListingHooks hooks;
    ListingBuilder::ReadAt readAt;  // a whole listing's bytes
    qint64 wholeSize = 0;
    Reader ownReader;               // when there are no reading threads
    qsizetype pieceBytes;
    int threads = 1;

    QByteArray pending;       // bytes not yet cut into a piece
    qsizetype searched = 0;   // lines of `pending` starting before this were looked at for a cut
    bool sepKnown = false;
    char sep = '\n';
    qint64 total = 0;
    std::string tail;         // the last bytes added

    std::mutex mutex;
    std::condition_variable workReady, pieceDone;
    std::deque<Job> jobs;
    std::map<size_t, Piece> done;
    std::vector<QByteArray> pool;  // buffers of read pieces, for the next ones
    std::vector<std::thread> workers;
    size_t submitted = 0, joined = 0;
    bool stopping = false;
    bool failedPiece = false;

    ListingBuild out;  // the counts as the pieces are joined; the files at the end
    std::vector<Piece> pieces;
    long linesBefore = 0;
    std::unordered_set<std::string> devicesWithROMs;
    IniBuilder biosIni, softFilter;
    std::string lastDescription;
    int shownArcade = 0, shownOther = 0;
    std::exception_ptr failure;  // the first in listing order: a ListingError or the reader's own
};

ListingBuilder::ListingBuilder(const std::vector<std::string>& otherNames, const CatverCategories* catver,
                               const ListingHooks& hooks, const ListingBuildOptions& options)
    : d_(std::make_unique<Impl>(otherNames, catver, hooks, options))
{
}

ListingBuilder::~ListingBuilder() = default;

void ListingBuilder::add(QByteArrayView bytes)
{
    if (bytes.isEmpty()) return;
    const qsizetype from = d_->pending.size();
    d_->pending.append(bytes.data(), bytes.size());
    d_->take(from);
}

void ListingBuilder::addWhole(qint64 size, ReadAt readAt)
{
    if (size > 0) d_->takeWhole(size, std::move(readAt));
}

void ListingBuilder::poll()
{
    if (d_->threads > 1) d_->joinReady();
}

bool ListingBuilder::complete() const
{
    sv end(d_->tail);
    while (!end.empty() && (end.back() == '\n' || end.back() == '\r' || end.back() == ' ' || end.back() == '\t'))
        end.remove_suffix(1);
    return end.size() >= 7 && end.substr(end.size() - 7) == "</mame>";
}

qint64 ListingBuilder::bytesAdded() const { return d_->total; }

ListingBuild ListingBuilder::finish(int threads) { return d_->finish(threads); }

ListingBuild BuildFromListing(QByteArrayView listing, const std::vector<std::string>& otherNames,
                              const CatverCategories* catver, const ListingHooks& hooks,
                              const ListingBuildOptions& options)
{
    ListingBuilder builder(otherNames, catver, hooks, options);
    builder.addWhole(listing.size(), [listing](qint64 offset, char* into, qsizetype size) {
        const qsizetype n = std::clamp<qsizetype>(listing.size() - qsizetype(offset), 0, size);
        if (n > 0) std::memcpy(into, listing.data() + offset, size_t(n));
        return n;
    });
    return builder.finish();
}

QByteArray ListingText::joined() const
{
    QByteArray all;
    qsizetype size = 0;
    for (const QByteArray& part : parts) size += part.size();
    all.reserve(size);
    for (const QByteArray& part : parts) all.append(part);
    return all;
}

}  // namespace machines
