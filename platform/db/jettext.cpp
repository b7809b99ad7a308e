/*
 * Compares texts and matches LIKE patterns on case-folded code points. The collation callback
 * hands its byte ranges to a comparison that runs in two passes: letter weights decide first, and
 * the folded characters break ties only when every weight agrees. A pattern is parsed once, in its
 * constructor, into a list of elements that matching then walks without changing it. Both halves
 * share one folding helper, but only the comparison sets accents aside, so in LIKE an "a" does not
 * match "á".
 */
#include "platform/db/jettext.h"

#include "platform/error.h"

#include <QList>
#include <cstring>

namespace vq::db::jet {

namespace {

    inline unsigned lowerAscii(unsigned c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

    // Reads the character at i and moves i past it. At least one byte is consumed even for
    // malformed input, so the callers' loops end.
    char32_t decodeUtf8(const unsigned char* s, int n, int& i)
    {
        unsigned c = s[i];
        if (c < 0xC0) { // ASCII, or a stray continuation byte taken as itself
            ++i;
            return c;
        }
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        // The sequence would run past n, so its lead byte stands alone and nothing beyond the
        // buffer is read.
        if (i + extra >= n) {
            ++i;
            return c;
        }
        // Keeps the lead byte's payload bits: for C3 B1, extra is 1, the mask is 1F, and 3
        // followed by 31 hex gives F1, ñ.
        char32_t cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned cc = s[i + k];
            if ((cc & 0xC0) != 0x80) {
                ++i;
                return c;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        i += extra + 1;
        return cp;
    }

    inline char32_t fold(char32_t c) { return c < 0x80 ? char32_t(lowerAscii(c)) : QChar::toCaseFolded(c); }

    // Sort weight with accents set aside: á sorts with a, ñ right after n.
    inline uint32_t weight(char32_t f)
    {
        // Expects folded input, so the table holds lower case only. A 0 entry keeps the
        // character's own code.
        if (f >= 0xE0 && f <= 0xFF) {
            static const char base[32] = { 'a', 'a', 'a', 'a', 'a', 'a', 0, 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
                0, 'n', 'o', 'o', 'o', 'o', 'o', 0, 'o', 'u', 'u', 'u', 'u', 'y', 0, 'y' };
            // Doubling leaves an odd slot between neighbours: n is 220, ñ 221, o 222.
            char b = base[f - 0xE0];
            if (b)
                return uint32_t(b) * 2 + (f == 0xF1 ? 1 : 0);
        }
        return uint32_t(f) * 2;
    }

} // namespace

int compareText(const char* a, int na, const char* b, int nb)
{
    auto* pa = reinterpret_cast<const unsigned char*>(a);
    auto* pb = reinterpret_cast<const unsigned char*>(b);
    int i = 0, j = 0;
    while (i < na && j < nb) {
        unsigned ca = pa[i], cb = pb[j];
        // The ASCII shortcut must order as weight() does; doubling keeps the order, so comparing
        // the lowered bytes agrees with it.
        if (ca < 0x80 && cb < 0x80) {
            if (ca != cb) {
                ca = lowerAscii(ca);
                cb = lowerAscii(cb);
                if (ca != cb)
                    return ca < cb ? -1 : 1;
            }
            ++i;
            ++j;
            continue;
        }
        uint32_t wa = weight(fold(decodeUtf8(pa, na, i)));
        uint32_t wb = weight(fold(decodeUtf8(pb, nb, j)));
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // All shared weights are equal, so the longer text sorts last, before accents are considered:
    // "é" comes before "ea".
    if (i < na)
        return 1;
    if (j < nb)
        return -1;
    if (na == nb && std::memcmp(a, b, size_t(na)) == 0)
        return 0;
    // Same letters: order by the accents, still ignoring case.
    i = j = 0;
    while (i < na && j < nb) {
        char32_t fa = fold(decodeUtf8(pa, na, i));
        char32_t fb = fold(decodeUtf8(pb, nb, j));
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    return i < na ? 1 : (j < nb ? -1 : 0);
}

int collate(void*, int na, const void* a, int nb, const void* b)
{
    return compareText(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

LikePattern::LikePattern(const QString& pattern)
    : m_source(pattern)
{
    const QList<uint> p = pattern.toUcs4();
    const qsizetype n = p.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i];
        Elem e;
        if (c == '*' || c == '%') {
            // Adjacent runs match what one run does, so they are merged.
            if (!m_elems.empty() && m_elems.back().kind == Elem::AnyRun)
                continue;
            e.kind = Elem::AnyRun;
        } else if (c == '?' || c == '_') {
            e.kind = Elem::AnyChar;
        } else if (c == '#') {
            e.kind = Elem::Digit;
        } else if (c == '[') {
            qsizetype close = i + 1;
            while (close < n && p[close] != ']')
                ++close;
            if (close >= n)
                throw VqError(err::SqlSyntax, QStringLiteral("Patrón de LIKE no válido: «%1»").arg(pattern));
            qsizetype k = i + 1;
            e.kind = Elem::Set;
            // "!" negates only if something follows it; "[!]" is a set holding "!" itself.
            if (k < close && p[k] == '!' && k + 1 < close) {
                e.negated = true;
                ++k;
            }
            for (; k < close; ++k) {
                char32_t from = fold(p[k]);
                // A "-" makes a range only with a character after it, so "[a-]" holds "a" and "-".
                if (k + 2 < close && p[k + 1] == '-') {
                    char32_t to = fold(p[k + 2]);
                    if (to < from)
                        throw VqError(err::SqlSyntax, QStringLiteral("Patrón de LIKE no válido: «%1»").arg(pattern));
                    e.ranges.push_back({ from, to });
                    k += 2;
                } else {
                    e.ranges.push_back({ from, from });
                }
            }
            i = close;
            if (e.ranges.empty() && !e.negated)
                continue; // "[]" stands for nothing
        } else {
            e.ch = fold(c);
        }
        m_elems.push_back(std::move(e));
    }
}

// c must already be folded, as the elements are. Runs are handled by matches().
bool LikePattern::matchOne(const Elem& e, char32_t c) const
{
    switch (e.kind) {
    case Elem::Literal:
        return e.ch == c;
    case Elem::AnyChar:
        return true;
    case Elem::Digit:
        return c >= '0' && c <= '9';
    case Elem::Set: {
        bool in = false;
        for (const Range& r : e.ranges)
            if (c >= r.from && c <= r.to) {
                in = true;
                break;
            }
        return in != e.negated;
    }
    case Elem::AnyRun:
        break;
    }
    return false;
}

bool LikePattern::matches(const QString& text) const
{
    QList<uint> t = text.toUcs4();
    for (uint& c : t)
        c = fold(c);
    const size_t m = m_elems.size();
    // star is the latest run's element and mark the text position where the part after it was last
    // tried.
    size_t ti = 0, pi = 0, star = size_t(-1), mark = 0;
    while (ti < size_t(t.size())) {
        if (pi < m && m_elems[pi].kind == Elem::AnyRun) {
            star = pi++;
            mark = ti;
        } else if (pi < m && matchOne(m_elems[pi], t[qsizetype(ti)])) {
            ++ti;
            ++pi;
        } else if (star != size_t(-1)) {
            // On a mismatch the latest run swallows one more character and the rest is retried:
            // "*ab" on "aab" fails at the second "a", restarts from there and matches. Earlier
            // runs need no retry.
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    // Once the text is used up, only a run can still match, since it accepts nothing; thus "*"
    // matches an empty text.
    while (pi < m && m_elems[pi].kind == Elem::AnyRun)
        ++pi;
    return pi == m;
}

} // namespace vq::db::jet
