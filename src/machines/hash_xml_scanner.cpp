/*
 * A streaming XML reader that reports elements, attributes and text to events_, reading either a
 * whole document held in memory or a QIODevice in growing pieces. run() resets all state. start()
 * then settles the encoding from a byte-order mark, UTF-16/32 sniffing or the declared name,
 * converting anything not UTF-8 into an in-memory UTF-8 copy. After that, step() scans one unit at
 * a time: a tag, a text run, a comment and so on. A step that runs out of bytes throws NeedMore;
 * run() rewinds p_ to the unit's start, refill() moves the unscanned tail to the buffer front and
 * reads more, and the unit is scanned again, so every step must be repeatable from its start.
 * checkCharacters tests bytes once and counts line ends, and end_ never passes the checked part;
 * errors throw Fault, which run() turns into false with message_ and errorLine_ set.
 */
#include "machines/hash_xml_scanner.h"

#include <QStringDecoder>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>

#include <optional>

#include <array>
#include <cstring>

namespace machines {

namespace {

// These are the four whitespace bytes of XML. They are used between markup parts, to judge a text
// run blank, and to turn entity text in attributes into spaces.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Bytes that may start a name (1) or stand inside one (1 or 2); any byte of a
// character beyond ASCII is allowed in both.
constexpr std::array<unsigned char, 256> kName = [] {
    // Built at compile time: letters, '_', ':' and every byte from 0x80 up may start a name, while
    // digits, '-' and '.' may only continue one. Non-ASCII bytes are not looked at further here,
    // because checkCharacters has already required well-formed UTF-8.
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80) t[size_t(c)] = 1;
        else if ((c >= '0' && c <= '9') || c == '-' || c == '.') t[size_t(c)] = 2;
    }
    return t;
}();

// IsNameChar accepts both classes, so 'a-1' passes as a name while '1a' fails at its first byte.
bool IsNameStart(char c) { return kName[static_cast<unsigned char>(c)] == 1; }
bool IsNameChar(char c) { return kName[static_cast<unsigned char>(c)] != 0; }

// What a byte means to the text and attribute loops: 0 plain, 1 blank, 2 to look at.
constexpr std::array<unsigned char, 256> Classes(const char* special)
{
    // Tab, LF and space are class 1, every byte listed in special becomes 2 and overrides that,
    // and all other bytes stay 0. The attribute tables list tab and LF so that those bytes stop
    // the loop and get replaced by a space.
    std::array<unsigned char, 256> t{};
    t[' '] = t['\t'] = t['\n'] = 1;
    for (const char* s = special; *s; ++s) t[static_cast<unsigned char>(*s)] = 2;
    return t;
}
// Text stops at '<' and '&' for markup and references, at CR to rewrite line ends, and at ']' to
// look for ']]>'.
constexpr std::array<unsigned char, 256> kText = Classes("<&\r]");
// A value stops only at its own quote, so the other quote mark is plain text inside it.
constexpr std::array<unsigned char, 256> kDoubleQuoted = Classes("\"<&\t\n\r");
constexpr std::array<unsigned char, 256> kSingleQuoted = Classes("'<&\t\n\r");

bool IsXmlChar(char32_t c)
{
    // This is the Char production of XML 1.0: tab, LF, CR, and ranges that leave out the other
    // controls, the surrogates, U+FFFE and U+FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendUtf8(std::string& out, char32_t c)
{
    // Encodes one code point as one to four UTF-8 bytes; e.g. U+00E9 gives 0xC3 (0xC0 | 3) and
    // then 0xA9 (0x80 | 0x29). Every value passed in here has already passed IsXmlChar in
    // CharacterReference.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The character of a reference "&#<body>;" ("65" or "x41"); none when the
// body is no number or names no character XML allows.
std::optional<char32_t> CharacterReference(QByteArrayView body)
{
    // A leading 'x' selects base 16, and only then may a to f appear. An 'x' alone leaves an empty
    // body, which is rejected. For example, 'x41' and '65' both give U+0041.
    const bool hex = body.startsWith('x');
    if (hex) body = body.sliced(1);
    if (body.isEmpty()) return std::nullopt;
    char32_t value = 0;
    for (const char c : body) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;
        // Once the value passes 0x10FFFF it stops growing, so a long digit string cannot wrap
        // char32_t back into range. For example, '99999999' reaches 9999999 after seven digits and
        // stays there, and IsXmlChar then rejects it.
        value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + char32_t(d);
    }
    if (!IsXmlChar(value)) return std::nullopt;
    return value;
}

qsizetype LineEnds(const char* from, const char* to)
{
    // Counts each LF plus each CR not followed by LF, so a CR LF pair is one line end; e.g. 'a',
    // CR, LF, 'b', CR, 'c' gives 2. The per-byte loop runs only when some CR is present.
    qsizetype n = std::count(from, to, '\n');
    // A CR on its own ends a line too.
    if (std::memchr(from, '\r', size_t(to - from)))
        for (const char* c = from; c < to; ++c)
            if (*c == '\r' && (c + 1 == to || c[1] != '\n')) ++n;
    return n;
}

// This is the size of the first read buffer; refill() doubles it whenever the kept tail fills more
// than half of it.
constexpr qsizetype kPiece = 256 * 1024;

// Attributes compared one by one in a start tag; past them a hash set finds
// a name given twice, so that an element with very many stays linear.
constexpr size_t kFewAttributes = 16;

// The first `a` followed by `b` in [from, to); null when there is none. For
// the short runs between markup a memchr does better than a general search.
const char* FindPair(const char* from, const char* to, char a, char b)
{
    // memchr searches one byte short of the range so that at[1] always lies inside it. After a
    // lone match the search restarts just past it; e.g. '-x--' finds its pair at index 2.
    while (to - from >= 2) {
        const auto* at = static_cast<const char*>(std::memchr(from, a, size_t(to - from - 1)));
        if (!at) return nullptr;
        if (at[1] == b) return at;
        from = at + 1;
    }
    return nullptr;
}

bool EqualsNoCase(QByteArrayView a, const char* b)
{
    return a.compare(QByteArrayView(b), Qt::CaseInsensitive) == 0;
}

QString Quoted(QByteArrayView name) { return QLatin1Char('\'') + QString::fromUtf8(name) + QLatin1Char('\''); }

}  // namespace

// ---------------------------------------------------------------- faults

void XmlScanner::fail(const QString& message, const char* at)
{
    // Stores the message and the line of at, then unwinds to run() through Fault, so nothing after
    // a fail() call runs.
    message_ = message;
    errorLine_ = lineAt(at);
    throw Fault{};
}

void XmlScanner::failUnexpected(const char* at)
{
    // A position past the view means the offending byte is not read yet, so the scan asks for more
    // (or fails there) instead of reading beyond end_.
    if (at >= end_) needMore();
    const auto c = static_cast<unsigned char>(*at);
    fail(c >= 0x20 && c < 0x7F ? QStringLiteral("Unexpected '%1'.").arg(QLatin1Char(char(c)))
                               : QStringLiteral("Unexpected character."),
         at);
}

qsizetype XmlScanner::lineAt(const char* at) const
{
    if (!begin_ || !at) return 0;
    at = std::clamp(at, begin_, end_);
    if (at <= checked_) return lineEnds_ - LineEnds(at, checked_) + 1;
    return lineEnds_ + LineEnds(checked_, at) + 1;
}

void XmlScanner::needMore()
{
    // A pending character fault comes before both other outcomes, so input cut at a bad byte
    // reports that byte at end_, where stopAtFault put it. Otherwise, at end of input a missing
    // byte is a premature end; in any other case NeedMore makes run() refill and repeat the unit.
    if (faultAtEnd_) fail(pendingFault_, end_);
    if (eof_) fail(QStringLiteral("Premature end of document."), end_);
    throw NeedMore{};
}

// ---------------------------------------------------------------- small steps

bool XmlScanner::startsWith(const char* literal)
{
    // A mismatch returns false even when the view is short. Only a short view that matches so far
    // asks for more, so 'SYS' at the buffer's edge is tried again once 'SYSTEM' may fit.
    const size_t n = std::strlen(literal);
    if (size_t(end_ - p_) < n) {
        // More may follow that completes it.
        if (!eof_ && std::memcmp(p_, literal, size_t(end_ - p_)) == 0) needMore();
        return false;
    }
    return std::memcmp(p_, literal, n) == 0;
}

// Works like startsWith but never throws: it is true only when the bytes left are a strict,
// matching prefix of literal, which lets step() decide to ask for more.
bool XmlScanner::cutShort(const char* literal) const
{
    const size_t n = std::strlen(literal);
    const size_t left = size_t(end_ - p_);
    return left < n && std::memcmp(p_, literal, left) == 0;
}

bool XmlScanner::skipBlanks()
{
    const char* from = p_;
    while (p_ < end_ && IsBlank(*p_)) ++p_;
    return p_ != from;
}

void XmlScanner::expect(char c)
{
    if (p_ >= end_) needMore();
    // Messages quote printable ASCII only; other bytes are reported as 'another character'.
    if (*p_ != c) {
        const auto got = static_cast<unsigned char>(*p_);
        const QString seen = got >= 0x20 && got < 0x7F ? QStringLiteral("'%1'").arg(QLatin1Char(char(got)))
                                                       : QStringLiteral("another character");
        fail(QStringLiteral("Expected '%1', but got %2.").arg(QString(QLatin1Char(c)), seen), p_);
    }
    ++p_;
}

QByteArrayView XmlScanner::name()
{
    if (p_ >= end_) needMore();
    // A name cut off by the end of the view comes back short. The caller's next check then meets
    // end_ and asks for more, and the whole unit is scanned again.
    if (!IsNameStart(*p_)) failUnexpected(p_);
    const char* from = p_++;
    while (p_ < end_ && IsNameChar(*p_)) ++p_;
    return QByteArrayView(from, p_ - from);
}

QByteArrayView XmlScanner::quoted()
{
    if (p_ >= end_) needMore();
    const char q = *p_;
    // The value is returned raw, with references and '<' as written. Its callers are the
    // declaration, external identifiers and the skipped declarations of the internal subset.
    if (q != '"' && q != '\'') failUnexpected(p_);
    const char* from = ++p_;
    const void* close = std::memchr(p_, q, size_t(end_ - p_));
    // With no closing quote in view, the literal may go on in the next piece.
    if (!close) needMore();
    p_ = static_cast<const char*>(close) + 1;
    return QByteArrayView(from, static_cast<const char*>(close) - from);
}

// ---------------------------------------------------------------- characters

// Every byte is UTF-8 of a character XML allows; tested once for each piece
// read, so that the loops below look only at what they stop at. Returns where
// the test stopped: before a character the piece ends inside, when more follows.
const char* XmlScanner::checkCharacters(const char* from, const char* to)
{
    const auto* c = reinterpret_cast<const unsigned char*>(from);
    const auto* e = reinterpret_cast<const unsigned char*>(to);
#if defined(__SSE2__)
    // LFs counted per byte lane, added up before a lane could overflow.
    __m128i lanes = _mm_setzero_si128();
    // Each of the sixteen byte lanes can count to 255, so after 255 rounds the lanes are summed
    // into lineEnds_ and reset.
    int laneRounds = 0;
    const auto addLanes = [&] {
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        // _mm_sad_epu8 against zero adds the eight bytes of each half into a 16-bit total per
        // half. The low total sits in the first 32 bits and the high total in 16-bit element 4;
        // e.g. 3 LFs in the low lanes and 2 in the high lanes add 5.
        lineEnds_ += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
        lanes = _mm_setzero_si128();
        laneRounds = 0;
    };
#else
    const auto addLanes = [] {};
#endif
    // A wrong character is the fault the scan meets when it gets there: what
    // stands before it is scanned first, however the document was read.
    auto bad = [this, &addLanes](const unsigned char* at, bool encoding) {
        // Pending lane counts are added first, so lineEnds_ is exact up to the returned position,
        // which is the line of the fault.
        addLanes();
        // The fault is not raised here. refill() and start() set end_ to this position, and
        // needMore() raises the fault when the scan gets there.
        faultAtEnd_ = true;
        pendingFault_ = encoding ? QStringLiteral("Encountered incorrectly encoded content.")
                                 : QStringLiteral("Invalid XML character.");
        return reinterpret_cast<const char*>(at);
    };
    // Line ends are counted on the way, for the line of a fault.
    while (c < e) {
#if defined(__SSE2__)
        // Sixteen bytes at a time that are ASCII and no control character but tab and LF.
        if (e - c >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
            const __m128i control = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));  // also every byte >= 0x80
            const __m128i lf = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
            const __m128i allowed = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), lf);
            if (_mm_movemask_epi8(_mm_andnot_si128(allowed, control)) == 0) {
                // The LF mask is 0xFF, that is -1, in each matching byte, so subtracting it adds
                // one to that lane.
                lanes = _mm_sub_epi8(lanes, lf);
                if (++laneRounds == 255) addLanes();
                c += 16;
                continue;
            }
        }
#endif
        // Eight plain ASCII bytes at a time, none of them a control character.
        if (e - c >= 8) {
            quint64 w;
            std::memcpy(&w, c, 8);
            constexpr quint64 high = 0x8080808080808080ULL;
            constexpr quint64 ones = 0x0101010101010101ULL;
            // This is zero only when every byte is below 0x80 and none is below 0x20: the first
            // term takes the high bits, and the second is the usual test for a byte less than
            // 0x20. Tab, LF and CR also fail it and go to the byte path, which counts the line
            // ends.
            if (((w & high) | ((w - ones * 0x20) & ~w & high)) == 0) {
                c += 8;
                continue;
            }
        }
        const unsigned char b = *c;
        if (b < 0x80) {
            if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') return bad(c, false);
            if (b == '\r') {
                // Whether a CR ends a line on its own shows in the byte after it.
                if (c + 1 == e && !eof_) {
                    addLanes();
                    // Stops before the CR and leaves it unchecked. The next refill checks it again
                    // together with the byte after it, so a CR LF pair is counted once.
                    return reinterpret_cast<const char*>(c);
                }
                // At the true end of input, a final CR counts as a line end.
                if (c + 1 == e || c[1] != '\n') ++lineEnds_;
            } else if (b == '\n') {
                ++lineEnds_;
            }
            ++c;
            continue;
        }
        int extra;
        char32_t cp;
        // 0xC0 and 0xC1 could only start overlong two-byte forms, and 0xF5 and up would exceed
        // U+10FFFF, so these are refused as lead bytes. A stray continuation byte (0x80 to 0xBF)
        // lands in the last branch too.
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return bad(c, true);
        }
        // Handles a sequence that runs past the bytes read; e.g. lead byte 0xE2 as the last byte
        // gives extra = 2 with e - c = 1. With more input to come, the test stops before the lead
        // byte and resumes there after the next read; at end of input it is an encoding fault.
        if (e - c <= extra) {
            addLanes();
            if (!eof_) return reinterpret_cast<const char*>(c);
            return bad(c, true);
        }
        for (int i = 1; i <= extra; ++i) {
            if ((c[i] & 0xC0) != 0x80) return bad(c, true);
            cp = (cp << 6) | (c[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return bad(c, true);
        // Well-formed UTF-8 can still name U+FFFE or U+FFFF, which XML leaves out.
        if (!IsXmlChar(cp)) return bad(c, false);
        c += extra + 1;
    }
    addLanes();
    return to;
}

bool XmlScanner::reference(std::string& out, bool inAttribute)
{
    // Resolves the reference at p_ into out and returns true. It returns false only for an entity
    // it leaves out; text() then ends its run there, and an attribute keeps the reference as
    // written.
    const char* at = p_++;  // the '&'
    if (p_ >= end_) needMore();
    if (*p_ == '#') {
        const char* body = ++p_;
        // The body may hold only hex digits and 'x' before its ';', so a bad byte fails at once
        // instead of waiting for a distant semicolon. The stricter checks are left to
        // CharacterReference.
        while (p_ < end_ && *p_ != ';') {
            const char c = *p_;
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == 'x'))
                fail(QStringLiteral("Invalid character reference."), at);
            ++p_;
        }
        // Without a ';' in view, the reference may end in the next piece.
        if (p_ >= end_) needMore();
        const std::optional<char32_t> c = CharacterReference(QByteArrayView(body, p_ - body));
        ++p_;  // ';'
        if (!c) fail(QStringLiteral("Invalid character reference."), at);
        AppendUtf8(out, *c);
        return true;
    }
    const QByteArrayView entity = name();
    expect(';');
    static const std::pair<const char*, char> predefined[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    for (const auto& [n, c] : predefined) {
        if (entity == QByteArrayView(n)) {
            out += c;
            return true;
        }
    }
    // Entities from the internal subset are keyed by name. A Plain value was stored with its
    // character references already replaced.
    const auto declared = entities_.constFind(entity.toByteArray());
    if (declared != entities_.cend() && declared->first == Entity::Plain) {
        // Counted over the whole document: many references to one long
        // entity give as much text as one long reference.
        expanded_ += declared->second.size();
        // run() restores expanded_ when a unit is repeated, so a reference scanned again is not
        // counted twice.
        if (expanded_ > expansionLimitBytes) {
            fail(QStringLiteral("Entities expand to more than %1 of text.").arg(core::SizeText(expansionLimitBytes)),
                 at);
        }
        // In an attribute, each blank of the replacement text becomes a space, just as written
        // blanks do.
        for (const char c : declared->second) out += inAttribute && IsBlank(c) ? ' ' : c;
        return true;
    }
    if (declared != entities_.cend() && declared->first == Entity::Unsupported)
        fail(QStringLiteral("Entity %1 holds markup, which is not read here.").arg(Quoted(entity)), at);
    // An undeclared name is an error unless the DOCTYPE named an external identifier or the
    // internal subset referenced a parameter entity, and the declaration did not say
    // standalone='yes'.
    if (declared == entities_.cend() && !(lenientEntities_ && !standalone_))
        fail(QStringLiteral("Entity %1 not declared.").arg(Quoted(entity)), at);
    // Declared outside the document, or an external entity: nothing is fetched.
    if (inAttribute) out.append(at, size_t(p_ - at));
    // In text nothing is appended, so the caller sees false and drops nothing it has kept.
    return false;
}

void XmlScanner::text()
{
    const char* from = p_;  // the bytes not yet copied
    bool plain = true;      // no reference and no CR: the run is the document's own bytes
    bool blank = true;
    scratch_.clear();
    for (;;) {
        while (p_ < end_) {
            // Runs over bytes of class 0 and 1; any class-0 byte makes the run non-blank.
            const unsigned char k = kText[static_cast<unsigned char>(*p_)];
            if (k == 2) break;
            if (k == 0) blank = false;
            ++p_;
        }
        // The run may go on in what is not read yet.
        if (p_ >= end_ && !eof_) needMore();
        // This is reached only with the run's end in view: the next '<' or the end of input. A run
        // longer than the buffer keeps refill() doubling the buffer until the run fits.
        if (p_ >= end_ || *p_ == '<') break;
        const char c = *p_;
        if (c == ']') {
            // Three bytes are needed to tell ']]>' from a lone ']'. Near the true end fewer may
            // remain, and then the ']' is plain text.
            if (end_ - p_ < 3 && !eof_) needMore();
            if (end_ - p_ >= 3 && p_[1] == ']' && p_[2] == '>')
                fail(QStringLiteral("Sequence ']]>' not allowed in content."), p_);
            blank = false;
            ++p_;
            continue;
        }
        if (plain) {
            // At the first rewrite the bytes so far are copied in, and from then on the run is
            // built in scratch_; e.g. 'a&amp;b' appends 'a', then '&', then 'b'.
            scratch_.assign(from, size_t(p_ - from));
            plain = false;
        } else {
            scratch_.append(from, size_t(p_ - from));
        }
        if (c == '\r') {
            // A CR LF pair and a lone CR both become one LF. A CR at the edge of the view waits
            // for the next byte, so the pair is never split.
            if (p_ + 1 >= end_ && !eof_) needMore();
            scratch_ += '\n';
            ++p_;
            if (p_ < end_ && *p_ == '\n') ++p_;
            from = p_;
            continue;
        }
        const size_t before = scratch_.size();
        const bool resolved = reference(scratch_, false);
        from = p_;
        if (resolved) {
            blank = false;
            continue;
        }
        // An entity left out ends the run; the next begins after it.
        scratch_.resize(before);
        // The text is emitted only when non-empty, so a run that begins with the left-out entity
        // gives no event.
        if (!scratch_.empty()) events_.characters(QByteArrayView(scratch_.data(), qsizetype(scratch_.size())), blank);
        return;
    }
    // The plain case passes events_ a view into the read buffer, whose bytes refill() later moves.
    if (plain) {
        if (p_ > from) events_.characters(QByteArrayView(from, p_ - from), blank);
    } else {
        scratch_.append(from, size_t(p_ - from));
        if (!scratch_.empty()) events_.characters(QByteArrayView(scratch_.data(), qsizetype(scratch_.size())), blank);
    }
}

// ---------------------------------------------------------------- markup

void XmlScanner::startTag()
{
    ++p_;  // '<'
    const QByteArrayView element = name();
    // All per-tag state is reset first, so a tag scanned again after NeedMore starts clean.
    // attributeNames_ is cleared only when the last tag had enough attributes to fill it.
    attributes_.clear();
    if (!attributeNames_.isEmpty()) attributeNames_.clear();
    pieces_.clear();
    scratch_.clear();
    bool empty = false;
    for (;;) {
        const bool spaced = skipBlanks();
        if (p_ >= end_) needMore();
        if (*p_ == '>') {
            ++p_;
            break;
        }
        if (*p_ == '/') {
            ++p_;
            expect('>');
            empty = true;
            break;
        }
        // An attribute must follow a blank, so '<a b='1'c='2'>' fails at 'c'.
        if (!spaced) failUnexpected(p_);
        const char* nameAt = p_;
        const QByteArrayView attribute = name();
        skipBlanks();
        expect('=');
        skipBlanks();
        if (p_ >= end_) needMore();
        const char q = *p_;
        if (q != '"' && q != '\'') failUnexpected(p_);
        const std::array<unsigned char, 256>& classes = q == '"' ? kDoubleQuoted : kSingleQuoted;
        const char* from = ++p_;
        // Values are kept as offsets rather than views because scratch_ may reallocate while later
        // values are appended. begin_ does not move within one call, since refill() runs only
        // after the tag is abandoned.
        Piece value{from - begin_, 0, false};
        const size_t scratchAt = scratch_.size();
        for (;;) {
            while (p_ < end_ && classes[static_cast<unsigned char>(*p_)] != 2) ++p_;
            if (p_ >= end_) needMore();
            const char c = *p_;
            // The loop stops at either quote, '<', '&', tab, LF or CR. Its own quote ends the
            // value, and '<' is not allowed in it.
            if (c == q) break;
            if (c == '<') failUnexpected(p_);
            // A value moves into scratch_ at its first rewrite; a value with no rewrite stays a
            // view of the document bytes.
            if (!value.inScratch) {
                value.inScratch = true;
                value.at = qsizetype(scratchAt);
            }
            scratch_.append(from, size_t(p_ - from));
            if (c == '&') {
                reference(scratch_, true);
            } else {
                // A line end or a tab counts as one blank.
                scratch_ += ' ';
                // A CR LF pair becomes one space, and a lone CR, LF or tab becomes one space each;
                // e.g. 'a', CR, LF, 'b' gives 'a b'.
                if (c == '\r' && p_ + 1 < end_ && p_[1] == '\n') ++p_;
                ++p_;
            }
            from = p_;
        }
        if (value.inScratch) {
            scratch_.append(from, size_t(p_ - from));
            value.size = qsizetype(scratch_.size() - scratchAt);
        } else {
            value.size = p_ - from;
        }
        ++p_;  // the closing quote
        bool twice = false;
        // Below 16 attributes, each name is compared with those before it. From the 17th on, the
        // earlier names go into a hash set once, and each later name costs one insertion;
        // nameChecks_ counts the comparisons made.
        if (attributes_.size() < kFewAttributes) {
            nameChecks_ += qint64(attributes_.size());
            for (const XmlAttribute& a : attributes_) {
                if (a.name == attribute) {
                    twice = true;
                    break;
                }
            }
        } else {
            if (attributeNames_.isEmpty()) {
                attributeNames_.reserve(qsizetype(2 * kFewAttributes));
                for (const XmlAttribute& a : attributes_) attributeNames_.insert(a.name);
                nameChecks_ += qint64(attributes_.size());
            }
            const qsizetype known = attributeNames_.size();
            attributeNames_.insert(attribute);
            // An insertion that leaves the size unchanged means the name was already present.
            twice = attributeNames_.size() == known;
            ++nameChecks_;
        }
        if (twice) fail(QStringLiteral("Attribute %1 redefined.").arg(Quoted(attribute)), nameAt);
        attributes_.push_back({attribute, {}});
        pieces_.push_back(value);
    }
    // Once every value is read, the offsets become views into scratch_ or into the buffer.
    for (size_t i = 0; i < attributes_.size(); ++i) {
        const Piece& v = pieces_[i];
        attributes_[i].value = v.inScratch ? QByteArrayView(scratch_.data() + v.at, v.size)
                                           : QByteArrayView(begin_ + v.at, v.size);
    }
    events_.startElement(element, attributes_);
    if (empty) {
        events_.endElement(element);
    } else {
        // Open element names are copied end to end into openNames_, with each start offset kept in
        // openAt_, because the buffer the name points into moves on refill; e.g. opening 'a' and
        // then 'bc' gives 'abc' with offsets 0 and 1.
        openAt_.push_back(openNames_.size());
        openNames_.append(element.data(), size_t(element.size()));
    }
}

void XmlScanner::endTag()
{
    p_ += 2;  // "</"
    const QByteArrayView element = name();
    skipBlanks();
    expect('>');
    // Only the innermost open name is compared. A mismatch reports the line of the end tag's '<'.
    if (openAt_.empty() ||
        QByteArrayView(openNames_.data() + openAt_.back(), qsizetype(openNames_.size() - openAt_.back())) != element)
        fail(QStringLiteral("Opening and ending tag mismatch."), markAt_);
    // Popping truncates openNames_ back to where the closed name began.
    openNames_.resize(openAt_.back());
    openAt_.pop_back();
    events_.endElement(element);
}

void XmlScanner::comment()
{
    p_ += 4;  // "<!--"
    for (;;) {
        // Only the first '--' is looked at, and it must be followed by '>'. So '--' inside a
        // comment is an error, and so is a comment ending '--->'.
        const char* dashes = FindPair(p_, end_, '-', '-');
        if (!dashes) needMore();
        p_ = dashes + 2;
        if (p_ >= end_) needMore();
        if (*p_ != '>') fail(QStringLiteral("Sequence '--' not allowed in a comment."), p_ - 2);
        ++p_;
        return;
    }
}

void XmlScanner::processingInstruction()
{
    p_ += 2;  // "<?"
    const QByteArrayView target = name();
    // Only a name equal to 'xml' in any case is refused; 'xml-stylesheet' is an ordinary target.
    if (EqualsNoCase(target, "xml")) fail(QStringLiteral("XML declaration not at start of document."), markAt_);
    if (startsWith("?>")) {
        p_ += 2;
        return;
    }
    // A target must be followed either by '?>' or by a blank; the rest is skipped up to the first
    // '?>'.
    if (!skipBlanks()) failUnexpected(p_);
    const char* close = FindPair(p_, end_, '?', '>');
    if (!close) needMore();
    p_ = close + 2;
}

void XmlScanner::cdata()
{
    p_ += 9;  // "<![CDATA["
    // The section ends at the first ']]>'; without one in view, the whole section waits for more
    // input.
    const void* close = p_ < end_ ? memmem(p_, size_t(end_ - p_), "]]>", 3) : nullptr;
    if (!close) needMore();
    const char* stop = static_cast<const char*>(close);
    QByteArrayView run(p_, stop - p_);
    // Line ends are rewritten as in text, but only when a CR is present; otherwise the event sees
    // the buffer bytes. CDATA is never reported as blank.
    if (run.contains('\r')) {
        scratch_.clear();
        for (const char* c = p_; c < stop; ++c) {
            if (*c != '\r') {
                scratch_ += *c;
            } else {
                scratch_ += '\n';
                if (c + 1 < stop && c[1] == '\n') ++c;
            }
        }
        run = QByteArrayView(scratch_.data(), qsizetype(scratch_.size()));
    }
    events_.characters(run, false);
    p_ = stop + 3;
}

// ---------------------------------------------------------------- the prolog

void XmlScanner::declaration()
{
    p_ += 5;  // "<?xml"
    QByteArrayView version, encoding;
    for (;;) {
        const bool spaced = skipBlanks();
        // Each pseudo-attribute needs a blank before it. Any key but version, encoding and
        // standalone fails, and their order is not checked.
        if (startsWith("?>")) {
            p_ += 2;
            break;
        }
        if (!spaced) failUnexpected(p_);
        const QByteArrayView key = name();
        skipBlanks();
        expect('=');
        skipBlanks();
        const QByteArrayView value = quoted();
        // standalone_ is true only for the exact value 'yes'; reference() uses it to decide
        // whether undeclared entities are tolerated.
        if (key == "version") version = value;
        else if (key == "encoding") encoding = value;
        else if (key == "standalone") standalone_ = value == "yes";
        else fail(QStringLiteral("Invalid XML declaration."), markAt_);
    }
    // A declaration without a version is refused. The encoding is copied because the view points
    // into a buffer that may yet be converted or moved.
    if (version.isEmpty()) fail(QStringLiteral("Invalid XML declaration."), markAt_);
    encoding_ = encoding.toByteArray();
}

bool XmlScanner::externalId()
{
    if (!startsWith("SYSTEM") && !startsWith("PUBLIC")) return false;
    // startsWith matched one of the two keywords, so the first byte tells them apart. PUBLIC
    // carries a public literal and a system literal, SYSTEM only the latter.
    const bool isPublic = *p_ == 'P';
    p_ += 6;
    if (!skipBlanks()) failUnexpected(p_);
    quoted();
    if (isPublic) {
        if (!skipBlanks()) failUnexpected(p_);
        quoted();
    }
    return true;
}

void XmlScanner::documentType()
{
    p_ += 9;  // "<!DOCTYPE"
    if (!skipBlanks()) failUnexpected(p_);
    name();
    skipBlanks();
    // The external subset is never read, so from here on the entities it may declare are allowed
    // to appear undeclared.
    if (externalId()) {
        lenientEntities_ = true;
        skipBlanks();
    }
    // If the view ends right here, a '[' is not seen yet; expect('>') then asks for more, and the
    // DOCTYPE is scanned again.
    if (p_ < end_ && *p_ == '[') {
        ++p_;
        internalSubset();
        skipBlanks();
    }
    expect('>');
}

void XmlScanner::internalSubset()
{
    for (;;) {
        skipBlanks();
        if (p_ >= end_) needMore();
        // markAt_ points at each declaration, so an error inside it reports the line where it
        // starts.
        markAt_ = p_;
        if (*p_ == ']') {
            ++p_;
            return;
        }
        if (startsWith("<!--")) {
            comment();
        } else if (startsWith("<?")) {
            processingInstruction();
        } else if (startsWith("<!ENTITY")) {
            entityDeclaration();
        } else if (startsWith("<!")) {
            // Element, attribute-list and notation declarations say nothing
            // this reader uses; their quoted parts may hold a '>'.
            p_ += 2;
            while (p_ < end_ && *p_ != '>') {
                // Quoted parts are skipped whole, so a '>' inside them does not end the
                // declaration; a '<' outside quotes is an error.
                if (*p_ == '"' || *p_ == '\'') quoted();
                else if (*p_ == '<') failUnexpected(p_);
                else ++p_;
            }
            expect('>');
        } else if (*p_ == '%') {
            // A parameter entity may declare entities this reader never sees.
            ++p_;
            name();
            expect(';');
            lenientEntities_ = true;
        } else {
            failUnexpected(p_);
        }
    }
}

void XmlScanner::entityDeclaration()
{
    p_ += 8;  // "<!ENTITY"
    if (!skipBlanks()) failUnexpected(p_);
    bool parameter = false;
    if (p_ < end_ && *p_ == '%') {
        parameter = true;
        ++p_;
        if (!skipBlanks()) failUnexpected(p_);
    }
    const QByteArrayView entity = name();
    if (!skipBlanks()) failUnexpected(p_);
    Entity kind = Entity::External;
    QByteArray value;
    // A quoted value makes an internal entity; otherwise an external identifier is required.
    if (p_ < end_ && (*p_ == '"' || *p_ == '\'')) {
        const QByteArrayView literal = quoted();
        kind = Entity::Plain;
        // Character references are replaced where the entity is declared.
        std::string replaced;
        for (qsizetype i = 0; i < literal.size();) {
            // Each '&#...;' in the literal becomes UTF-8 here; e.g. '&#60;' becomes '<'. An '&#'
            // with no later ';' fails, and so does a body that CharacterReference rejects.
            if (literal.sliced(i).startsWith("&#")) {
                const qsizetype semicolon = literal.indexOf(';', i);
                const std::optional<char32_t> c =
                    semicolon < 0 ? std::nullopt : CharacterReference(literal.sliced(i + 2, semicolon - i - 2));
                if (!c) fail(QStringLiteral("Invalid character reference."), literal.data() + i);
                AppendUtf8(replaced, *c);
                i = semicolon + 1;
            } else {
                replaced += literal[i++];
            }
        }
        // After that step, any '<', '&' or '%', including one produced by a character reference,
        // marks the entity Unsupported, so its later references fail.
        for (const char c : replaced)
            if (c == '<' || c == '&' || c == '%') kind = Entity::Unsupported;
        value = QByteArray(replaced.data(), qsizetype(replaced.size()));
        // Line ends in the value follow the same CR rules as text.
        value.replace("\r\n", "\n");
        value.replace('\r', '\n');
    } else {
        // SYSTEM "..." or PUBLIC "..." "...", perhaps NDATA name: never fetched.
        if (!externalId()) failUnexpected(p_);
        // NDATA marks an unparsed entity; its notation name is read and not used.
        if (skipBlanks() && startsWith("NDATA")) {
            p_ += 5;
            if (!skipBlanks()) failUnexpected(p_);
            name();
        }
    }
    skipBlanks();
    expect('>');
    // The first declaration of a name holds.
    if (!parameter && !entities_.contains(entity.toByteArray()))
        entities_.insert(entity.toByteArray(), {kind, value});
}

// ---------------------------------------------------------------- the document

bool XmlScanner::scan(QByteArrayView document)
{
    // The whole document is in view from the start, so eof_ is true and running out of bytes is a
    // premature end, never a NeedMore.
    device_ = nullptr;
    converted_.clear();
    begin_ = p_ = document.data();
    end_ = filled_ = begin_ + document.size();
    eof_ = true;
    return run();
}

bool XmlScanner::scan(QIODevice& device)
{
    device_ = &device;
    converted_.clear();
    // The buffer keeps any size it grew to in an earlier scan. Starting with an empty view and
    // eof_ false makes start() read the first piece.
    if (buffer_.size() < size_t(kPiece)) buffer_.resize(size_t(kPiece));
    begin_ = p_ = end_ = filled_ = buffer_.data();
    eof_ = false;
    return run();
}

void XmlScanner::refill()
{
    // What is being scanned moves to the front; the next piece follows it.
    const qsizetype keep = filled_ - p_;
    // checked_ is kept as an offset from p_, clamped at zero, so validation resumes where it
    // stopped once the bytes have moved.
    const qsizetype checked = std::max<qsizetype>(checked_ - p_, 0);
    if (keep > 0) std::memmove(buffer_.data(), p_, size_t(keep));
    // The buffer doubles when the kept tail fills more than half of it; e.g. keeping 200 KiB of a
    // 256 KiB buffer grows it to 512 KiB. Pointers are taken again after the resize because it may
    // reallocate.
    if (keep * 2 > qsizetype(buffer_.size())) buffer_.resize(buffer_.size() * 2);
    begin_ = p_ = buffer_.data();
    end_ = filled_ = begin_ + keep;
    // Reads as much as fits after the kept bytes; a read of zero bytes marks the end of input.
    const qint64 n = device_->read(buffer_.data() + keep, qint64(buffer_.size()) - keep);
    if (n < 0) fail(device_->errorString(), end_);
    if (n == 0) eof_ = true;
    filled_ += n;
    // Until start() finishes, validation is off and checked_ only follows the position. After
    // that, only the newly read bytes are checked.
    checked_ = validating_ ? checkCharacters(begin_ + checked, filled_) : begin_ + checked;
    // The scan never looks at a byte not yet known to be right.
    end_ = validating_ ? checked_ : filled_;
    stopAtFault();
}

void XmlScanner::stopAtFault()
{
    // The scan sees the document up to the wrong character, and no further.
    if (!faultAtEnd_) return;
    end_ = checked_;
    // With eof_ false, the scan calls needMore() at that position, and needMore() raises the
    // pending fault.
    eof_ = false;
}

void XmlScanner::readRest()
{
    // The whole document in memory, for a conversion.
    QByteArray all(p_, filled_ - p_);
    // Everything buffered from p_ is joined with the device's remaining bytes. eof_ is then set,
    // so no later read is attempted.
    if (device_) all += device_->readAll();
    converted_ = all;
    device_ = nullptr;
    // checked_ restarts at the front, and start() checks the whole converted text afterwards.
    begin_ = p_ = checked_ = converted_.constData();
    end_ = filled_ = begin_ + converted_.size();
    eof_ = true;
}

void XmlScanner::start()
{
    // Enough of the head to see a byte-order mark and the declaration.
    while (device_ && !eof_ && end_ - begin_ < 512) {
        p_ = begin_;
        refill();
    }
    p_ = begin_;
    const QByteArrayView head(begin_, end_ - begin_);
    // at() returns 0x100 past the head, a value no byte can equal, so a very short document
    // matches no pattern.
    const auto at = [&head](qsizetype i) { return i < head.size() ? static_cast<unsigned char>(head[i]) : 0x100; };
    // A byte-order mark, or a document that starts "<?" in UTF-16 or UTF-32.
    std::optional<QStringConverter::Encoding> wide;
    // The four-byte UTF-32 marks are tested before the two-byte UTF-16 marks they begin with.
    // Without a mark, '<' and '?' with zero bytes between them tell UTF-16's byte order. A UTF-8
    // mark is only skipped.
    if (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) wide = QStringConverter::Utf32BE;
    else if (at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) wide = QStringConverter::Utf32LE;
    else if (at(0) == 0xFE && at(1) == 0xFF) wide = QStringConverter::Utf16BE;
    else if (at(0) == 0xFF && at(1) == 0xFE) wide = QStringConverter::Utf16LE;
    else if (at(0) == '<' && at(1) == 0 && at(2) == '?' && at(3) == 0) wide = QStringConverter::Utf16LE;
    else if (at(0) == 0 && at(1) == '<' && at(2) == 0 && at(3) == '?') wide = QStringConverter::Utf16BE;
    else if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) p_ += 3;
    // Reads the rest of the input, decodes it and re-encodes it as UTF-8, so from here on the scan
    // sees UTF-8 in memory only. A decoding error fails at the start of the document.
    const auto convert = [this](QStringDecoder& decoder) {
        readRest();
        const QString text = decoder(QByteArrayView(converted_));
        if (decoder.hasError()) fail(QStringLiteral("Encountered incorrectly encoded content."), begin_);
        converted_ = text.toUtf8();
        begin_ = p_ = checked_ = converted_.constData();
        end_ = filled_ = begin_ + converted_.size();
    };
    if (wide) {
        QStringDecoder decoder(*wide);
        convert(decoder);
    }
    // '<?xml' counts as a declaration only when followed by a blank, and that sixth byte must be
    // in view.
    const auto hasDeclaration = [this] { return startsWith("<?xml") && p_ + 5 < end_ && IsBlank(p_[5]); };
    const char* head0 = p_;
    if (hasDeclaration()) {
        markAt_ = p_;
        declaration();
        const bool utf8 = encoding_.isEmpty() || EqualsNoCase(encoding_, "UTF-8") || EqualsNoCase(encoding_, "UTF8") ||
                          EqualsNoCase(encoding_, "US-ASCII") || EqualsNoCase(encoding_, "ASCII");
        // An encoding other than the UTF-8 and ASCII names makes the text from head0 be converted
        // and the declaration read again from the converted text. After a UTF-16 or UTF-32
        // conversion, the declared name is not acted on.
        if (!wide && !utf8) {
            QStringDecoder decoder(encoding_.constData());
            if (!decoder.isValid())
                fail(QStringLiteral("Encoding %1 is unsupported.").arg(QString::fromLatin1(encoding_)), markAt_);
            p_ = head0;
            convert(decoder);
            if (!hasDeclaration()) fail(QStringLiteral("Invalid XML declaration."), begin_);
            markAt_ = p_;
            declaration();
        }
    }
    // Everything read so far is checked from begin_, the declaration and any mark included. From
    // now on end_ never goes past checked_.
    checked_ = checkCharacters(begin_, filled_);
    end_ = checked_;
    validating_ = true;
    stopAtFault();
}

bool XmlScanner::step(bool& seenRoot, bool& seenType)
{
    // Room for the longest opening ("<![CDATA[") before deciding what comes.
    if (end_ - p_ < 16 && !eof_ && !faultAtEnd_) needMore();
    // With no element open, the scan is in the prolog or past the root. There, only blanks,
    // processing instructions, comments, one DOCTYPE before the root and a single root element may
    // appear, and the error message depends on whether the root was already seen.
    if (openAt_.empty()) {
        skipBlanks();
        if (p_ >= end_) {
            if (!eof_) needMore();
            return false;
        }
        markAt_ = p_;
        const QString misplaced =
            seenRoot ? QStringLiteral("Extra content at end of document.") : QStringLiteral("Start tag expected.");
        if (*p_ != '<') fail(misplaced, p_);
        if (startsWith("<?")) {
            processingInstruction();
        } else if (startsWith("<!--")) {
            comment();
        } else if (startsWith("<!DOCTYPE")) {
            if (seenRoot || seenType) fail(misplaced, p_);
            documentType();
            seenType = true;
        } else if (p_ + 1 < end_ && p_[1] != '!' && p_[1] != '/') {
            if (seenRoot) fail(misplaced, p_);
            startTag();
            seenRoot = true;
        } else if (cutShort("<!--") || cutShort("<!DOCTYPE")) {
            needMore();
        } else {
            fail(misplaced, p_);
        }
        return true;
    }
    if (p_ >= end_) {
        if (!eof_) needMore();
        return false;
    }
    if (*p_ != '<') {
        text();
        return true;
    }
    markAt_ = p_;
    // Two bytes are needed to tell an end tag, a processing instruction, a '<!' form and a start
    // tag apart.
    if (p_ + 1 >= end_) needMore();
    switch (p_[1]) {
    case '/':
        endTag();
        break;
    case '?':
        processingInstruction();
        break;
    case '!':
        if (startsWith("<!--")) comment();
        else if (startsWith("<![CDATA[")) cdata();
        else if (cutShort("<!--") || cutShort("<![CDATA[")) needMore();
        else failUnexpected(p_ + 1);
        break;
    default:
        startTag();
        break;
    }
    return true;
}

bool XmlScanner::run()
{
    // Each scan starts from a clean state, so one XmlScanner can read many documents in turn.
    openNames_.clear();
    openAt_.clear();
    entities_.clear();
    lenientEntities_ = false;
    standalone_ = false;
    message_.clear();
    errorLine_ = 0;
    nameChecks_ = 0;
    expanded_ = 0;
    attributeNames_.clear();
    encoding_.clear();
    lineEnds_ = 0;
    markAt_ = nullptr;
    checked_ = begin_;
    validating_ = false;
    faultAtEnd_ = false;
    try {
        for (;;) {
            try {
                start();
                break;
            } catch (const NeedMore&) {
                // A NeedMore from start() rewinds to begin_ and tries again after more is read,
                // which happens with a device whose head is still too short.
                p_ = begin_;
                refill();
            }
        }
        bool seenRoot = false;
        bool seenType = false;
        for (;;) {
            const char* unit = p_;
            const qint64 expanded = expanded_;
            try {
                if (!step(seenRoot, seenType)) break;
            } catch (const NeedMore&) {
                // The unit is scanned again, its references with it.
                p_ = unit;
                expanded_ = expanded;
                refill();
            }
        }
        // Reaching the end of input with no root, or with an element still open, is a premature
        // end.
        if (!seenRoot || !openAt_.empty()) fail(QStringLiteral("Premature end of document."), end_);
        return true;
    } catch (const Fault&) {
        // message_ and errorLine_ hold the reason; a read error from the device comes through
        // fail() as well.
        return false;
    }
}

}  // namespace machines
