#pragma once
// The JSON text of the franchise web service: a lenient reader and a compact
// writer over nlohmann::ordered_json, which keeps members in insertion order
// and replaces the value of an existing key in place.
//
// Values that are no JSON value (a member never set, an object that refers to
// nothing) are held as a discarded value (json_vacio()): the writer leaves
// such a member out of an object and writes it as null inside an array; on
// its own it gives the empty text. The reader gives a discarded value for
// "no object".
//
// Reader: carriage returns, line feeds and tabs are removed from the whole
// text first; only blanks are skipped; names and texts may be quoted with
// apostrophes; commas between members and elements may be left out; runs of
// 16 or more number characters (17 with a point) stay text; "\n" reads as
// CR LF. Parse errors: VqError 10001 with "Error parsing JSON:", an excerpt
// and a caret; with CapturaErrores on the result is a discarded value.
//
// Writer: texts escaped code unit by code unit: every unit below 32 or above
// 126 as \uXXXX (upper case) except the usual short escapes and "ñ"; "/" is
// written as itself. Numbers in their general form with a point.

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QString>

namespace vq::integraciones {

using Json = nlohmann::ordered_json;

inline constexpr int kErrorAnalisisJson = 10001;
inline constexpr int kErrorConversionUtc = 10012;
inline constexpr int kErrorConversionIso = 10014;

// The value that is no JSON value ("empty", "no object").
Json json_vacio();
bool es_vacio(const Json& valor);

// Texts in and out of the value type (UTF-8 inside).
Json texto_json(const QString& texto);
QString texto_de_json(const Json& valor);

// An object or array read from the text, or a discarded value.
Json analiza_json(const QString& texto);

// Compact text; with indentation > 0 that many blanks per level (or, with
// relleno, copies of its first character).
QString convierte_a_json(const Json& valor);
QString convierte_a_json(const Json& valor, int sangria);
QString convierte_a_json(const Json& valor, const QString& relleno);

// Escapes a text as it goes between the double quotes.
QString codifica_texto_json(const QString& texto);

// The UTC time of a local date and time (this machine's time zone);
// VqError 10012 for a date that cannot be converted.
QDateTime ConvertToUtc(const QDateTime& local);
// "yyyy-mm-ddTHH:mm:ss.000Z" of the UTC time; VqError 10014.
QString ConvertToIso(const QDateTime& local);
// A date as the writer puts it: the quoted ISO text.
Json fecha_json(const QDateTime& local);

} // namespace vq::integraciones
