#pragma once
// Jet's text comparison: letter case does not count. Used by the JETTEXT
// collation, StrComp and LIKE.

#include <QString>
#include <vector>

namespace vq::db::jet {

// Orders UTF-8 texts ignoring case: first by letters with their accents set
// aside (ñ between n and o), then, to keep the order total, by the
// case-folded characters. Returns 0 exactly when the case-folded texts are
// equal, so it can back unique indexes.
int compareText(const char* a, int na, const char* b, int nb);

// The collation of every text column, under this name, as SQLite calls it
// (UTF-8 texts). The layer registers it on its connections and the loadable
// extension (extension/jettext_extension.cpp) on any other, so both order
// and compare alike.
inline constexpr const char* kCollationName = "JETTEXT";
int collate(void*, int na, const void* a, int nb, const void* b);

// A Jet LIKE pattern: * any run, ? any character, # a digit, [abc], [a-z],
// [!abc]; % and _ are taken as * and ? too. Matching ignores case.
class LikePattern {
public:
    explicit LikePattern(const QString& pattern);
    const QString& source() const { return m_source; }
    bool matches(const QString& text) const;

private:
    struct Range {
        char32_t from;
        char32_t to;
    };
    struct Elem {
        enum Kind { Literal, AnyChar, AnyRun, Digit, Set } kind = Literal;
        char32_t ch = 0;
        bool negated = false;
        std::vector<Range> ranges;
    };
    bool matchOne(const Elem& e, char32_t c) const;

    QString m_source;
    std::vector<Elem> m_elems;
};

} // namespace vq::db::jet
