#include "machines/listing_scanner.h"

#include "core/machine_record.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace machines {

using namespace listing;

namespace {

// Steps of the build, reported with a failure.
constexpr int kStepMachines = 80;

// A line the scanners cannot read (an attribute without its closing quote, an
// element without the "<" that ends its text). `at` points into the listing
// or into the line being read.
struct DamagedLine {
    const char* at;
};
// The listing ends inside a machine being skipped.
struct UnexpectedEnd {};

// Searches inside one line: short haystacks, where memmem's set-up costs more than the search.
inline const char* findInLine(sv line, sv needle)
{
    const size_t at = line.find(needle);
    return at == sv::npos ? nullptr : line.data() + at;
}

inline bool contains(sv line, sv needle) { return line.find(needle) != sv::npos; }

// The value of the first attribute whose text ends in `key` ("name=" also
// finds "machine name="): from one character after the key (the opening
// quote) to the next double quote. Empty when the key does not occur.
inline sv attr(sv line, sv key)
{
    const char* end = line.data() + line.size();
    const char* k = findInLine(line, key);
    if (!k) return {};
    const char* v = k + key.size() + 1;
    if (v > end) throw DamagedLine{k};
    const char* q = static_cast<const char*>(memchr(v, '"', size_t(end - v)));
    if (!q) throw DamagedLine{k};
    return sv(v, size_t(q - v));
}

// The text after the first occurrence of `tag` up to the next "<".
inline sv elementText(sv line, sv tag)
{
    const char* end = line.data() + line.size();
    const char* t = findInLine(line, tag);
    if (!t) return {};
    const char* v = t + tag.size();
    const char* q = static_cast<const char*>(memchr(v, '<', size_t(end - v)));
    if (!q) throw DamagedLine{t};
    return sv(v, size_t(q - v));
}

inline sv trimBlanks(sv s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The first `c` at or after `p`, or null. Lines are short (45 bytes on
// average), so an inline 16-byte scan beats a library call per line.
inline const char* findByte(const char* p, const char* end, char c)
{
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi8(c);
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, needle));
        if (mask) return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    return p < end ? static_cast<const char*>(memchr(p, c, size_t(end - p))) : nullptr;
}

inline bool isKey(const char* p, const char (&key)[6]) { return std::memcmp(p, key, 5) == 0; }

// Appends a field in double quotes, dropping any double quote inside it.
inline void putField(std::string& out, sv value, sv fallback)
{
    if (value.empty()) value = fallback;
    out += '"';
    // memchr must not be given the null pointer that an empty view may hold.
    if (value.empty() || !memchr(value.data(), '"', value.size())) {
        out.append(value);
    } else {
        for (char c : value)
            if (c != '"') out += c;
    }
    out += '"';
}

// Adds a value to a joined field: the first value sets it, later ones follow `separator`.
inline void addValue(std::string& field, bool seen, sv separator, sv value)
{
    if (!seen) field.assign(value);
    else {
        field.append(separator);
        field.append(value);
    }
}

class Scanner {
public:
    Scanner(const char* data, const char* end, char sep, const std::unordered_set<std::string>& others,
            const CatverCategories* catver, Files& files)
        : data_(data), end_(end), sep_(sep), catver_(catver), others_(others), files_(files)
    {
        for (std::string* f : {&files.arcadeInfo, &files.otherInfo, &files.crcInfo, &files.biosFilter,
                               &files.arcadeBios, &files.otherBios})
            f->clear();
        // A piece of MAME's listing references a device every 400 bytes or so.
        pendingRefs_.reserve(size_t(end - data) / 256);
    }

    Piece run()
    {
        try {
            step_ = kStepMachines;
            readMachines();
        } catch (const DamagedLine& d) {
            out_.failure = Piece::Failure::DamagedLine;
            const char* at = (d.at < data_ || d.at > end_) ? current_ : d.at;
            out_.failedLine = long(std::count(data_, at, sep_)) + 1;
            out_.step = step_;
        } catch (const UnexpectedEnd&) {
            out_.failure = Piece::Failure::UnexpectedEnd;
            out_.step = step_;
        }
        out_.lines = lines_;
        out_.empty = data_ == end_;
        // The pending references become names: the piece's bytes do not outlive it.
        std::unordered_map<sv, uint32_t> index;
        out_.refs.reserve(pendingRefs_.size());
        for (const sv name : pendingRefs_) {
            const auto [it, added] = index.try_emplace(name, uint32_t(out_.refNames.size()));
            if (added) out_.refNames.emplace_back(name);
            out_.refs.push_back(it->second);
        }
        out_.devicesWithROMs.reserve(devicesWithROMs_.size());
        for (const sv name : devicesWithROMs_) out_.devicesWithROMs.emplace_back(name);
        out_.lastDescription = machine_;
        // The piece's files at their own size, the strings kept for the next piece.
        const std::pair<QByteArray*, const std::string*> files[] = {
            {&out_.arcadeInfo, &files_.arcadeInfo}, {&out_.otherInfo, &files_.otherInfo},
            {&out_.crcInfo, &files_.crcInfo},       {&out_.biosFilter, &files_.biosFilter},
            {&out_.arcadeBios, &files_.arcadeBios}, {&out_.otherBios, &files_.otherBios}};
        for (const auto& [bytes, text] : files)
            if (!text->empty()) *bytes = QByteArray(text->data(), qsizetype(text->size()));
        return std::move(out_);
    }

private:
    const char* lineEndFrom(const char* p) const
    {
        const char* nl = findByte(p, end_, sep_);
        return nl ? nl : end_;
    }
    const char* nextLineFrom(const char* p) const
    {
        const char* e = lineEndFrom(p);
        return e < end_ ? e + 1 : end_;
    }

    // A device machine is never written; it only tells whether machines that
    // reference it need device ROMs: it does when a "<rom " line comes before
    // the line that ends it. Returns where reading goes on.
    const char* readDevice(sv line, const char* next, bool raw)
    {
        const sv name = stable(attr(line, "machine name="), raw);
        const char* close = findIn(next, end_, "</mach");
        if (!close) throw UnexpectedEnd{};
        const char* after = nextLineFrom(close);
        if (findIn(next, after, "<rom ")) devicesWithROMs_.insert(name);
        lines_ += std::count(next, after, sep_);
        return after;
    }

    // A view that outlives the line: lines read without their tabs are copies.
    sv stable(sv value, bool raw)
    {
        if (raw) return value;
        owned_.emplace_back(value);
        return owned_.back();
    }

    // Moves past the line that holds "</mach", starting with the line at `p`.
    const char* skipMachine(const char* p)
    {
        const char* close = findIn(p, end_, "</mach");
        if (!close) throw UnexpectedEnd{};
        const char* after = nextLineFrom(close);
        lines_ += std::count(p, after, sep_);
        return after;
    }

    void newMachine()
    {
        rom_.clear();
        machine_.clear();
        clearRecord();
        biosPending_.clear();
        isBios_ = isOther_ = false;
    }

    // Every field but the short name and description, the display flag, the
    // rotate text and the seen flags.
    void clearRecord()
    {
        for (std::string* s : {&year_, &driver_, &palette_, &sound_, &graphics_, &control_, &manufacturer_,
                               &images_, &resolutions_, &orientations_, &refresh_, &setType_, &source_, &romOf_,
                               &category_, &brief_, &softLists_, &crc_, &rotate_})
            s->clear();
        romRequired_ = deviceROMs_ = chd_ = false;
        refsBegin_ = pendingRefs_.size();
        hasDisplay_ = displaySeen_ = controlSeen_ = instanceSeen_ = softSeen_ = false;
    }

    void readMachines()
    {
        const char* p = data_;
        while (p < end_) {
            const char* ls = p;
            current_ = ls;
            const char* le = lineEndFrom(p);
            p = le < end_ ? le + 1 : end_;
            lines_ += le < end_;
            if (sep_ == '\n' && le > ls && le[-1] == '\r') --le;
            while (ls < le && *ls == '\t') ++ls;
            if (le - ls < 5 || *ls != '<') {
                // A tab inside the first characters could still hide a key.
                if (ls < le && memchr(ls, '\t', size_t(le - ls))) p = withoutTabs(ls, le, p);
                continue;
            }
            p = dispatch(ls, le, p, true);
        }
    }

    // Reads a line again with every tab removed.
    const char* withoutTabs(const char* ls, const char* le, const char* next)
    {
        scratch_.assign(ls, size_t(le - ls));
        scratch_.erase(std::remove(scratch_.begin(), scratch_.end(), '\t'), scratch_.end());
        if (scratch_.size() < 5 || scratch_[0] != '<') return next;
        const std::string copy = scratch_;
        return dispatch(copy.data(), copy.data() + copy.size(), next, false);
    }

    // Acts on one line by its first five characters; returns where reading goes on.
    const char* dispatch(const char* ls, const char* le, const char* next, bool raw)
    {
        // Lines whose values are read must not carry tabs inside.
        auto clean = [&]() -> bool { return !raw || !memchr(ls, '\t', size_t(le - ls)); };
        const sv line(ls, size_t(le - ls));
        switch (ls[1]) {
        case 'm':
            if (isKey(ls, "<mach")) {
                if (!clean()) return withoutTabs(ls, le, next);
                if (contains(line, R"(isdevice="yes")")) return readDevice(line, next, raw);
                newMachine();
                isBios_ = contains(line, R"(isbios="yes")");
                rom_.assign(attr(line, "machine name="));
                source_.assign(attr(line, "sourcefile="));
                if (contains(line, "cloneof=")) {
                    setType_.assign("Clone of ");
                    setType_.append(attr(line, "cloneof="));
                }
                if (contains(line, "romof=")) romOf_.assign(attr(line, "romof="));
                isOther_ = others_.count(rom_) != 0;
                return next;
            }
            if (isKey(ls, "<manu")) {
                if (!clean()) return withoutTabs(ls, le, next);
                CleanEntities(elementText(line, "<manufacturer>"), manufacturer_);
                if (manufacturer_ == "MAME") return skipMachine(next);
                return next;
            }
            break;
        case 'd':
            if (isKey(ls, "<devi")) {
                if (deviceROMs_) return next;
                if (!clean()) return withoutTabs(ls, le, next);
                if (contains(line, "ref name=")) {
                    const sv name = attr(line, "device_ref name=");
                    if (devicesWithROMs_.count(name)) deviceROMs_ = true;
                    else pendingRefs_.push_back(stable(name, raw));
                }
                return next;
            }
            if (isKey(ls, "<desc")) {
                if (!clean()) return withoutTabs(ls, le, next);
                CleanEntities(elementText(line, "<description>"), scratch2_);
                machine_.assign(trimBlanks(scratch2_));
                if (isBios_) {
                    isBios_ = false;
                    writeBiosFilterLine();
                    return skipMachine(next);
                }
                return next;
            }
            if (isKey(ls, "<disp")) {
                if (!clean()) return withoutTabs(ls, le, next);
                readDisplay(line);
                return next;
            }
            if (isKey(ls, "<driv")) {
                if (!clean()) return withoutTabs(ls, le, next);
                ProperCase(attr(line, "driver status="), driver_);
                return next;
            }
            if (isKey(ls, "<disk")) {
                chd_ = true;
                return next;
            }
            break;
        case 'r':
            if (isKey(ls, "<rom ")) {
                romRequired_ = true;
                if (contains(line, "crc=")) {
                    if (!clean()) return withoutTabs(ls, le, next);
                    crc_.append(attr(line, "rom name="));
                    crc_ += '=';
                    crc_.append(attr(line, "crc="));
                    crc_ += ';';
                }
                return next;
            }
            break;
        case 'c':
            if (isKey(ls, "<cont")) {
                if (!clean()) return withoutTabs(ls, le, next);
                ProperCase(attr(line, "control type="), scratch2_);
                addValue(control_, controlSeen_, ", ", scratch2_);
                controlSeen_ = true;
                return next;
            }
            break;
        case '/':
            if (isKey(ls, "</mac")) {
                endMachine();
                return next;
            }
            break;
        case 'y':
            if (isKey(ls, "<year")) {
                if (!clean()) return withoutTabs(ls, le, next);
                year_.assign(elementText(line, "<year>"));
                return next;
            }
            break;
        case 'b':
            if (isKey(ls, "<bios")) {
                if (!clean()) return withoutTabs(ls, le, next);
                readBiosSet(line);
                return next;
            }
            break;
        case 'f':
            if (isKey(ls, "<feat")) {
                if (!clean()) return withoutTabs(ls, le, next);
                readFeature(line);
                return next;
            }
            break;
        case 'i':
            if (isKey(ls, "<inst")) {
                if (!clean()) return withoutTabs(ls, le, next);
                addValue(brief_, instanceSeen_, ";", attr(line, "briefname="));
                instanceSeen_ = true;
                return next;
            }
            break;
        case 's':
            if (isKey(ls, "<soft")) {
                if (!clean()) return withoutTabs(ls, le, next);
                readSoftwareList(line);
                return next;
            }
            break;
        default:
            break;
        }
        // Elements that carry nothing for the databases, and unknown lines.
        if (raw && (ls[1] == '\t' || ls[2] == '\t' || ls[3] == '\t' || ls[4] == '\t'))
            return withoutTabs(ls, le, next);
        return next;
    }

    void readDisplay(sv line)
    {
        hasDisplay_ = true;
        ProperCase(attr(line, "type="), scratch2_);
        addValue(images_, displaySeen_, ", ", scratch2_);
        if (images_ == "Lcd") images_ = "LCD";
        rotate_.assign(attr(line, "rotate="));
        addValue(orientations_, displaySeen_, ", ", (rotate_ == "90" || rotate_ == "270") ? "Vertical" : "Horizontal");
        const sv kind = sv(images_).substr(0, 3);
        if (kind == "Ras" || kind == "LCD") {
            scratch2_.assign(attr(line, "width="));
            scratch2_ += 'x';
            scratch2_.append(attr(line, "height="));
            addValue(resolutions_, displaySeen_, ", ", scratch2_);
        } else if (kind == "Vec") {
            resolutions_ = "N/A";
        }
        addValue(refresh_, displaySeen_, ", ", attr(line, "refresh="));
        displaySeen_ = true;
    }

    void readFeature(sv line)
    {
        std::string* target = contains(line, "palette")    ? &palette_
                              : contains(line, "graphics") ? &graphics_
                              : contains(line, "sound")    ? &sound_
                                                           : nullptr;
        if (!target) return;
        sv value;
        if (contains(line, "status")) value = attr(line, "status=");
        else if (contains(line, "overall")) value = attr(line, "overall=");
        if (!value.empty()) ProperCase(value, *target);
    }

    void readBiosSet(sv line)
    {
        const sv name = attr(line, "biosset name=");
        CleanEntities(trimBlanks(attr(line, "description=")), scratch2_);
        std::string& out = isOther_ ? files_.otherBios : files_.arcadeBios;
        append(out, rom_);
        out += ": ";
        append(out, scratch2_);
        out += "> ";
        append(out, name);
        out += "\r\n";
        biosPending_ += ";;";
        biosPending_ += scratch2_;
        biosPending_ += "> ";
        biosPending_.append(name);
    }

    void readSoftwareList(sv line)
    {
        const sv name = attr(line, "name=");
        const sv filter = contains(line, "filter=") ? attr(line, "filter=") : sv();
        addValue(softLists_, softSeen_, ";", name);
        if (!filter.empty()) out_.softFilters.push_back({rom_, std::string(name), std::string(filter)});
        softSeen_ = true;
    }

    // "Hide <description less 'bios'> Machines: <Short name>".
    void writeBiosFilterLine()
    {
        std::string name;
        name.reserve(machine_.size());
        for (size_t i = 0; i < machine_.size();) {
            if (i + 4 <= machine_.size() && lowerAscii(machine_[i]) == 'b' && lowerAscii(machine_[i + 1]) == 'i' &&
                lowerAscii(machine_[i + 2]) == 'o' && lowerAscii(machine_[i + 3]) == 's') {
                i += 4;
                continue;
            }
            name += machine_[i++];
        }
        std::string joined;
        for (size_t i = 0; i < name.size();) {
            if (name[i] == ' ' && i + 1 < name.size() && name[i + 1] == ' ') {
                i += 2;
                continue;
            }
            joined += name[i++];
        }
        files_.biosFilter += "Hide ";
        append(files_.biosFilter, trimBlanks(joined));
        files_.biosFilter += " Machines: ";
        ProperCase(rom_, scratch2_);
        append(files_.biosFilter, scratch2_);
        files_.biosFilter += "\r\n";
    }

    void putDeviceField(std::string& o, sv value, bool open, std::vector<Patch>& patches)
    {
        if (!open) {
            putField(o, value, {});
            return;
        }
        o += '"';
        patches.push_back({qsizetype(o.size()), refsBegin_, pendingRefs_.size()});
        o += '"';
    }

    // One database line in a layout's order, each empty field as the layout
    // writes it; Device ROMs Required may be left open to patch.
    template <size_t N>
    void putRecord(std::string& o, const core::RecordField (&layout)[N], const sv* values, bool devOpen,
                   std::vector<Patch>* patches)
    {
        for (size_t i = 0; i < N; ++i) {
            if (i) o += ',';
            const core::RecordField f = layout[i];
            if (patches && f == core::RecordField::DeviceROMsRequired)
                putDeviceField(o, values[size_t(f)], devOpen, *patches);
            else
                putField(o, values[size_t(f)], core::EmptyFieldText(f));
        }
        o += "\r\n";
    }

    void endMachine()
    {
        if (hasDisplay_) {
            // Device ROMs stay open while references to devices not yet seen are pending.
            const bool devOpen = !deviceROMs_ && pendingRefs_.size() > refsBegin_;
            if (catver_) {
                const std::string* c = catver_->find(QByteArrayView(rom_.data(), qsizetype(rom_.size())));
                category_ = c ? *c : std::string("Unknown");
            }
            if (manufacturer_ == "unknown") manufacturer_ = "Unknown";
            using F = core::RecordField;
            sv values[size_t(F::Count)];
            auto set = [&values](F f, sv v) { values[size_t(f)] = v; };
            set(F::ROM, rom_);
            set(F::Machine, machine_);
            set(F::Year, year_);
            set(F::Driver, driver_);
            set(F::Palette, palette_);
            set(F::Sound, sound_);
            set(F::Graphics, graphics_);
            set(F::ControlType, control_);
            set(F::Manufacturer, manufacturer_);
            set(F::Images, images_);
            set(F::Resolutions, resolutions_);
            set(F::Orientations, orientations_);
            set(F::RefreshRates, refresh_);
            set(F::SetType, setType_);
            set(F::Source, source_);
            set(F::ROMOf, romOf_);
            set(F::ROMRequired, romRequired_ ? "Yes" : "No");
            set(F::DeviceROMsRequired, deviceROMs_ ? "Yes" : "No");
            set(F::CHDRequired, chd_ ? "Yes" : "No");
            set(F::Category, category_);
            set(F::BriefNames, brief_);
            set(F::SoftwareLists, softLists_);
            set(F::CrcList, crc_);
            if (isOther_) {
                putRecord(files_.otherInfo, core::kOtherInfoLayout, values, devOpen, &out_.otherPatches);
                ++out_.otherCount;
            } else {
                putRecord(files_.arcadeInfo, core::kArcadeInfoLayout, values, devOpen, &out_.arcadePatches);
                ++out_.arcadeCount;
            }
            if (!crc_.empty()) putRecord(files_.crcInfo, core::kCrcLayout, values, false, nullptr);
            if (!biosPending_.empty()) out_.biosSets.push_back({"BIOS", rom_, biosPending_.substr(2)});
        }
        biosPending_.clear();
        clearRecord();
    }

    const char* data_;
    const char* end_;
    const char* current_ = nullptr;  // start of the line being read
    long lines_ = 0;                 // line ends read so far
    char sep_;
    int step_ = 0;
    const CatverCategories* catver_;
    const std::unordered_set<std::string>& others_;

    // Devices with ROMs met in this piece; references to devices not met here
    // stay pending until every piece is read.
    std::unordered_set<sv> devicesWithROMs_;
    std::vector<sv> pendingRefs_;
    size_t refsBegin_ = 0;
    std::deque<std::string> owned_;
    Piece out_;
    Files& files_;

    // The machine being read.
    std::string rom_, machine_, year_, driver_, palette_, sound_, graphics_, control_, manufacturer_, images_,
        resolutions_, orientations_, refresh_, setType_, source_, romOf_, category_, brief_, softLists_, crc_,
        rotate_, biosPending_;
    bool romRequired_ = false, deviceROMs_ = false, chd_ = false;
    bool isBios_ = false, isOther_ = false;
    bool hasDisplay_ = false, displaySeen_ = false, controlSeen_ = false, instanceSeen_ = false, softSeen_ = false;

    std::string scratch_, scratch2_;
};

}  // namespace

Piece listing::ScanPiece(const char* data, const char* end, char sep, const std::unordered_set<std::string>& others,
                         const CatverCategories* catver, Files& files)
{
    return Scanner(data, end, sep, others, catver, files).run();
}

void CleanEntities(std::string_view in, std::string& out)
{
    out.clear();
    out.reserve(in.size());
    const size_t n = in.size();
    for (size_t i = 0; i < n;) {
        const char c = in[i];
        if (c == '"') {
            ++i;
            continue;
        }
        if (c == 'a' && in.compare(i, 4, "amp;") == 0) {
            i += 4;
            continue;
        }
        if (c == '&') {
            if (in.compare(i, 4, "&lt;") == 0 || in.compare(i, 4, "&gt;") == 0) {
                i += 4;
                continue;
            }
            if (in.compare(i, 6, "&quot;") == 0) {
                i += 6;
                continue;
            }
        }
        out += c;
        ++i;
    }
}

void ProperCase(std::string_view in, std::string& out)
{
    out.assign(in);
    bool start = true;
    for (char& c : out) {
        if (c == ' ') {
            start = true;
            continue;
        }
        c = start ? upperAscii(c) : lowerAscii(c);
        start = false;
    }
}

}  // namespace machines
