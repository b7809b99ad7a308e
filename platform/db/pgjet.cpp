// The Jet function library on a PostgreSQL server, written once as SQL and
// PL/pgSQL in the schema vqjet. The results follow jetfunctions.cpp (the
// SQLite side) call for call; PostgreSQL has no dynamic typing, so each
// function has one form on double precision or text and thin overloads for
// the other argument types that occur (texts read as numbers or dates,
// numbers written as texts, whole numbers kept whole).
//
// A PL/pgSQL function takes the collation of its text arguments for its own
// variables, and the text columns' collation is one PostgreSQL runs no
// pattern or substring search on: the SQL functions hand their texts on
// with COLLATE "C" (the functions compare case-folded text themselves).

#include "platform/db/pgjet.h"

#include <QStringList>

namespace vq::db {

namespace {

    const char* const kLibrary = R"SQL(SELECT pg_advisory_xact_lock(5652137001);
CREATE SCHEMA IF NOT EXISTS vqjet;
CREATE TABLE IF NOT EXISTS vqjet.version (version integer NOT NULL);
-- Text columns: case ignored, accents kept apart, ñ after n.
CREATE COLLATION IF NOT EXISTS vqjet."JETTEXT" (provider = icu, locale = 'es-u-ks-level2', deterministic = false);
-- Upper and lower case, and what pattern matching runs on.
CREATE COLLATION IF NOT EXISTS vqjet."JETFOLD" (provider = icu, locale = 'und');

-- Jet's runtime errors: SQLSTATE VQERR, the error number as the detail.
CREATE OR REPLACE FUNCTION vqjet.jet_fail(n integer, what text DEFAULT NULL) RETURNS double precision
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RAISE EXCEPTION USING ERRCODE = 'VQERR', DETAIL = n::text, MESSAGE = coalesce(what, CASE n
    WHEN 5 THEN 'Argumento o llamada a procedimiento no válida'
    WHEN 6 THEN 'Desbordamiento'
    WHEN 11 THEN 'División por cero'
    WHEN 13 THEN 'No coinciden los tipos'
    ELSE 'Error ' || n END);
END $$;

-- ---- values as text and as numbers ---------------------------------------
CREATE OR REPLACE FUNCTION vqjet.jet_txt(v text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION vqjet.jet_txt(v bigint) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v::text $$;
-- A number with 15 significant digits as the runtime writes it: plain, or
-- with an exponent from 1E+15 up and below 1E-04 ("1,5E-07").
CREATE OR REPLACE FUNCTION vqjet.jet_general_exp(v double precision, sep text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE n numeric := abs(v::numeric); e integer; m numeric;
BEGIN
  e := floor(log(n));
  m := n / power(10::numeric, e);
  IF m >= 10 THEN e := e + 1; m := n / power(10::numeric, e); END IF;
  IF m < 1 THEN e := e - 1; m := n / power(10::numeric, e); END IF;
  RETURN CASE WHEN v < 0 THEN '-' ELSE '' END || replace(trim_scale(round(m, 14))::text, '.', sep) || 'E'
    || CASE WHEN e < 0 THEN '-' ELSE '+' END || lpad(abs(e)::text, 2, '0');
END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_general(v double precision, sep text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN v IS NULL THEN NULL
    WHEN v <> 0 AND (abs(v::numeric) >= 1e15 OR abs(v::numeric) < 0.0001) THEN vqjet.jet_general_exp(v, sep)
    ELSE replace(v::numeric::text, '.', sep) END $$;
-- CStr of a number: the decimal comma.
CREATE OR REPLACE FUNCTION vqjet.jet_txt(v double precision) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT vqjet.jet_general(v, ',') $$;

-- A text read as a number with the regional settings ("1.234,5"); Null when it is none.
CREATE OR REPLACE FUNCTION vqjet.jet_num_or_null(v text) RETURNS double precision LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE s text; m text[];
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  s := btrim(v);
  IF left(s, 1) = '€' THEN s := btrim(substr(s, 2)); END IF;
  IF right(s, 1) = '€' THEN s := btrim(left(s, -1)); END IF;
  m := regexp_match(s, '^&([HhOo])([0-9A-Fa-f]+)$');
  IF m IS NOT NULL THEN
    RETURN vqjet.jet_radix(m[2], CASE WHEN upper(m[1]) = 'H' THEN 16 ELSE 8 END, true);
  END IF;
  m := regexp_match(s, '^([+-]?)([0-9][0-9.]*)?(?:,([0-9]*))?(?:[eEdD]([+-]?[0-9]+))?$');
  IF m IS NULL OR (m[2] IS NULL AND coalesce(m[3], '') = '') THEN RETURN NULL; END IF;
  RETURN (m[1] || coalesce(nullif(replace(m[2], '.', ''), ''), '0') || '.' || coalesce(nullif(m[3], ''), '0')
          || 'e' || coalesce(m[4], '0'))::double precision;
END $$;

-- Hexadecimal or octal digits: 16-bit when they fit, else 32-bit, both signed.
CREATE OR REPLACE FUNCTION vqjet.jet_radix(digits text, base integer, strict_digits boolean) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE u bigint := 0; d integer; c text;
BEGIN
  FOREACH c IN ARRAY regexp_split_to_array(upper(digits), '') LOOP
    d := position(c in '0123456789ABCDEF') - 1;
    IF d < 0 OR d >= base THEN
      IF strict_digits THEN RETURN NULL; END IF;
      EXIT;
    END IF;
    u := u * base + d;
    IF u > 4294967295 THEN PERFORM vqjet.jet_fail(6); END IF;
  END LOOP;
  IF u <= 65535 THEN RETURN CASE WHEN u >= 32768 THEN u - 65536 ELSE u END; END IF;
  RETURN CASE WHEN u >= 2147483648 THEN u - 4294967296 ELSE u END;
END $$;

CREATE OR REPLACE FUNCTION vqjet.jet_num(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION vqjet.jet_num(v text) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN v IS NULL THEN NULL ELSE coalesce(vqjet.jet_num_or_null(v COLLATE "C"), vqjet.jet_fail(13)) END $$;

-- A whole number as CLng rounds it (halves to even), for lengths, positions, counts.
CREATE OR REPLACE FUNCTION vqjet.jet_long(v double precision) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN round(v) < -2147483648 OR round(v) > 2147483647 THEN vqjet.jet_fail(6)::bigint ELSE round(v)::bigint END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_lenarg(v double precision) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN vqjet.jet_long(v) < 0 THEN vqjet.jet_fail(5)::integer ELSE vqjet.jet_long(v)::integer END $$;

-- Round on the decimal value as written (15 significant digits), halves to even.
CREATE OR REPLACE FUNCTION vqjet.jet_round_even(x double precision, n integer) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE s numeric; f numeric; r numeric; p numeric;
BEGIN
  IF x IS NULL THEN RETURN NULL; END IF;
  IF x IN ('Infinity', '-Infinity', 'NaN') THEN RETURN x; END IF;
  p := power(10::numeric, n);
  s := x::numeric * p;
  f := floor(s);
  r := s - f;
  IF r > 0.5 OR (r = 0.5 AND mod(f, 2) <> 0) THEN f := f + 1; END IF;
  RETURN (f / p)::double precision;
END $$;

-- ---- conversions ----------------------------------------------------------
CREATE OR REPLACE FUNCTION vqjet.jet_iif(c double precision, a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN c <> 0 THEN a ELSE b END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_nz(v text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT coalesce(v, '') $$;
CREATE OR REPLACE FUNCTION vqjet.jet_nz(v anycompatible, d anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT coalesce(v, d) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_isnull(v anyelement) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN v IS NULL THEN -1 ELSE 0 END $$;

CREATE OR REPLACE FUNCTION vqjet.jet_val_text(v text) RETURNS double precision LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE s text; m text[];
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  s := regexp_replace(v, '[ \t\r\n]', '', 'g');
  m := regexp_match(s, '^&([HhOo])(.*)$');
  IF m IS NOT NULL THEN RETURN vqjet.jet_radix(m[2], CASE WHEN upper(m[1]) = 'H' THEN 16 ELSE 8 END, false); END IF;
  m := regexp_match(s, '^([+-]?)([0-9]*)(?:\.([0-9]*))?([eEdD][+-]?[0-9]+)?');
  IF coalesce(m[2], '') = '' AND coalesce(m[3], '') = '' THEN RETURN 0; END IF;
  RETURN (m[1] || coalesce(nullif(m[2], ''), '0') || '.' || coalesce(nullif(m[3], ''), '0')
          || coalesce('e' || substr(m[4], 2), ''))::double precision;
END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_val(v text) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT vqjet.jet_val_text(v COLLATE "C") $$;
CREATE OR REPLACE FUNCTION vqjet.jet_val(v bigint) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION vqjet.jet_val(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;

-- Str: "." as decimal mark, a blank before a positive number, no 0 before the point.
CREATE OR REPLACE FUNCTION vqjet.jet_str(v double precision) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN v >= 0 THEN ' ' ELSE '' END || regexp_replace(vqjet.jet_general(v, '.'), '^(-?)0\.', '\1.') $$;
CREATE OR REPLACE FUNCTION vqjet.jet_str(v text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT vqjet.jet_str(vqjet.jet_num(v)) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_cstr(v text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION vqjet.jet_cstr(v double precision) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT vqjet.jet_txt(v) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_cstr(v bigint) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v::text $$;
CREATE OR REPLACE FUNCTION vqjet.jet_clng(v double precision) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT vqjet.jet_long(v)::integer $$;
CREATE OR REPLACE FUNCTION vqjet.jet_cint(v double precision) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN round(v) < -32768 OR round(v) > 32767 THEN vqjet.jet_fail(6)::integer ELSE round(v)::integer END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_cdbl(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION vqjet.jet_ccur(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN abs(v) > 922337203685477 THEN vqjet.jet_fail(6) ELSE vqjet.jet_round_even(v, 4) END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_csng(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT v::real::double precision $$;
CREATE OR REPLACE FUNCTION vqjet.jet_cbool(v double precision) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN v IS NULL THEN NULL WHEN v <> 0 THEN -1 ELSE 0 END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_cbool(v text) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN lower(btrim(v)) IN ('true', 'verdadero') THEN -1 WHEN lower(btrim(v)) IN ('false', 'falso') THEN 0
    ELSE vqjet.jet_cbool(vqjet.jet_num(v)) END $$;

-- ---- numbers ----------------------------------------------------------------
CREATE OR REPLACE FUNCTION vqjet.jet_int(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT floor(v) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_fix(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT trunc(v) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_abs(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT abs(v) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_round(v double precision, n double precision DEFAULT 0) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN v IS NULL OR n IS NULL THEN NULL
    WHEN vqjet.jet_long(n) < 0 OR vqjet.jet_long(n) > 15 THEN vqjet.jet_fail(5)
    ELSE vqjet.jet_round_even(v, vqjet.jet_long(n)::integer) END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_sgn(v double precision) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT sign(v)::integer $$;
CREATE OR REPLACE FUNCTION vqjet.jet_sqr(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN v < 0 THEN vqjet.jet_fail(5) ELSE sqrt(v) END $$;
-- "\" and Mod round their operands to whole numbers first.
CREATE OR REPLACE FUNCTION vqjet.jet_idiv(a double precision, b double precision) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN vqjet.jet_long(b) = 0 THEN vqjet.jet_fail(11)::bigint ELSE vqjet.jet_long(a) / vqjet.jet_long(b) END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_mod(a double precision, b double precision) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN vqjet.jet_long(b) = 0 THEN vqjet.jet_fail(11)::bigint ELSE vqjet.jet_long(a) % vqjet.jet_long(b) END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_pow(a double precision, b double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN a < 0 AND b <> trunc(b) THEN vqjet.jet_fail(5) ELSE power(a, b) END $$;

-- "&": Null counts as empty text; Null only when every operand is.
CREATE OR REPLACE FUNCTION vqjet.jet_cat(VARIADIC v text[]) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN num_nonnulls(VARIADIC v) = 0 THEN NULL ELSE array_to_string(v, '') END $$;

-- ---- text ---------------------------------------------------------------------
CREATE OR REPLACE FUNCTION vqjet.jet_left(v text, n double precision) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN v IS NULL OR n IS NULL THEN NULL ELSE left(v, vqjet.jet_lenarg(n)) END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_right(v text, n double precision) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN v IS NULL OR n IS NULL THEN NULL ELSE right(v, vqjet.jet_lenarg(n)) END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_mid(v text, st double precision) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN v IS NULL OR st IS NULL THEN NULL WHEN vqjet.jet_long(st) < 1 THEN vqjet.jet_fail(5)::text
    ELSE substr(v, vqjet.jet_long(st)::integer) END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_mid(v text, st double precision, n double precision) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN v IS NULL OR st IS NULL OR n IS NULL THEN NULL WHEN vqjet.jet_long(st) < 1 THEN vqjet.jet_fail(5)::text
    ELSE substr(v, vqjet.jet_long(st)::integer, vqjet.jet_lenarg(n)) END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_len(v text) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT length(v) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_trim(v text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT btrim(v, ' ') $$;
CREATE OR REPLACE FUNCTION vqjet.jet_ltrim(v text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ltrim(v, ' ') $$;
CREATE OR REPLACE FUNCTION vqjet.jet_rtrim(v text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT rtrim(v, ' ') $$;
CREATE OR REPLACE FUNCTION vqjet.jet_ucase(v text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT upper(v COLLATE vqjet."JETFOLD") $$;
CREATE OR REPLACE FUNCTION vqjet.jet_lcase(v text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT lower(v COLLATE vqjet."JETFOLD") $$;

-- Compare mode: 0 binary, 1 and 2 text, -1 (the database's) text.
CREATE OR REPLACE FUNCTION vqjet.jet_textmode(m double precision) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN m IS NULL OR vqjet.jet_long(m) < -1 OR vqjet.jet_long(m) > 2 THEN vqjet.jet_fail(5) IS NULL
    ELSE vqjet.jet_long(m) <> 0 END $$;

CREATE OR REPLACE FUNCTION vqjet.jet_instr_text(st double precision, s text, sought text, m double precision)
RETURNS integer LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE k bigint; p integer; fold boolean;
BEGIN
  IF st IS NULL THEN PERFORM vqjet.jet_fail(5); END IF;
  k := vqjet.jet_long(st);
  IF k < 1 THEN PERFORM vqjet.jet_fail(5); END IF;
  fold := vqjet.jet_textmode(m);
  IF s IS NULL OR sought IS NULL THEN RETURN NULL; END IF;
  IF k > length(s) THEN RETURN 0; END IF;
  IF sought = '' THEN RETURN k; END IF;
  IF fold THEN
    p := position(lower(sought COLLATE vqjet."JETFOLD") in lower(substr(s, k::integer) COLLATE vqjet."JETFOLD"));
  ELSE
    p := position((sought COLLATE "C") in (substr(s, k::integer) COLLATE "C"));
  END IF;
  RETURN CASE WHEN p = 0 THEN 0 ELSE p + k - 1 END;
END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_instr(st double precision, s text, sought text, m double precision) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT vqjet.jet_instr_text(st, s COLLATE "C", sought COLLATE "C", m) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_instr(st double precision, s text, sought text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT vqjet.jet_instr_text(st, s COLLATE "C", sought COLLATE "C", 1) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_instr(s text, sought text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT vqjet.jet_instr_text(1, s COLLATE "C", sought COLLATE "C", 1) $$;

-- Replace(text, find, with [, start [, count [, compare]]]); the result starts at "start".
CREATE OR REPLACE FUNCTION vqjet.jet_replace_text(s text, f text, w text, st double precision,
  cnt double precision, m double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE k bigint; c bigint; fold boolean; rest text; outp text := ''; p integer; done bigint := 0;
BEGIN
  IF s IS NULL THEN RETURN NULL; END IF;
  f := coalesce(f, ''); w := coalesce(w, '');
  k := vqjet.jet_long(st); c := vqjet.jet_long(cnt); fold := vqjet.jet_textmode(m);
  IF k < 1 OR c < -1 THEN PERFORM vqjet.jet_fail(5); END IF;
  rest := CASE WHEN k > length(s) THEN '' ELSE substr(s, k::integer) END;
  IF f = '' OR c = 0 THEN RETURN rest; END IF;
  LOOP
    IF c >= 0 AND done >= c THEN p := 0;
    ELSIF fold THEN p := position(lower(f COLLATE vqjet."JETFOLD") in lower(rest COLLATE vqjet."JETFOLD"));
    ELSE p := position((f COLLATE "C") in (rest COLLATE "C"));
    END IF;
    IF p = 0 THEN RETURN outp || rest; END IF;
    outp := outp || left(rest, p - 1) || w;
    rest := substr(rest, p + length(f));
    done := done + 1;
  END LOOP;
END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_replace(s text, f text, w text, st double precision DEFAULT 1,
  cnt double precision DEFAULT -1, m double precision DEFAULT 1) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT vqjet.jet_replace_text(s COLLATE "C", f COLLATE "C", w COLLATE "C", st, cnt, m) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_space(n double precision) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT repeat(' ', vqjet.jet_lenarg(n)) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_string(n double precision, ch text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN n IS NULL OR ch IS NULL THEN NULL WHEN ch = '' THEN vqjet.jet_fail(5)::text
    ELSE repeat(left(ch, 1), vqjet.jet_lenarg(n)) END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_string(n double precision, code double precision) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT repeat(chr((vqjet.jet_long(code) & 255)::integer), vqjet.jet_lenarg(n)) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_strcomp(a text, b text, m double precision DEFAULT 1) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL
    WHEN vqjet.jet_textmode(m) THEN
      CASE WHEN a COLLATE vqjet."JETTEXT" = b THEN 0 WHEN a COLLATE vqjet."JETTEXT" < b THEN -1 ELSE 1 END
    ELSE CASE WHEN a COLLATE "C" = b THEN 0 WHEN a COLLATE "C" < b THEN -1 ELSE 1 END END $$;
-- Character codes of the Windows-1252 code page.
CREATE OR REPLACE FUNCTION vqjet.jet_cp1252() RETURNS integer[] LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT ARRAY[8364, 129, 8218, 402, 8222, 8230, 8224, 8225, 710, 8240, 352, 8249, 338, 141, 381, 143, 144, 8216, 8217,
    8220, 8221, 8226, 8211, 8212, 732, 8482, 353, 8250, 339, 157, 382, 376] $$;
CREATE OR REPLACE FUNCTION vqjet.jet_chr(code double precision) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN code IS NULL THEN NULL
    WHEN vqjet.jet_long(code) < 0 OR vqjet.jet_long(code) > 255 THEN vqjet.jet_fail(5)::text
    WHEN vqjet.jet_long(code) BETWEEN 128 AND 159 THEN chr((vqjet.jet_cp1252())[vqjet.jet_long(code) - 127])
    ELSE chr(vqjet.jet_long(code)::integer) END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_asc(s text) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN s IS NULL THEN NULL WHEN s = '' THEN vqjet.jet_fail(5)::integer
    WHEN ascii(s) < 256 THEN ascii(s)
    ELSE coalesce(127 + array_position(vqjet.jet_cp1252(), ascii(s)), 63) END $$;

-- ---- dates: OLE day numbers (days since 30-12-1899, the time as fraction) ----
CREATE OR REPLACE FUNCTION vqjet.jet_ole_secs(x double precision) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT (floor(abs(x - trunc(x)) * 86400 + 0.5)::integer) % 86400 $$;
CREATE OR REPLACE FUNCTION vqjet.jet_ole_date(x double precision) RETURNS date LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT DATE '1899-12-30' + trunc(x)::integer
    + CASE WHEN floor(abs(x - trunc(x)) * 86400 + 0.5) >= 86400 THEN 1 ELSE 0 END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_ole(d date, secs integer) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN d >= DATE '1899-12-30' THEN (d - DATE '1899-12-30') + secs / 86400.0::double precision
    ELSE (d - DATE '1899-12-30') - secs / 86400.0::double precision END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_ole_linear(x double precision) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT (vqjet.jet_ole_date(x) - DATE '1899-12-30')::bigint * 86400 + vqjet.jet_ole_secs(x) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_ole_from_linear(s bigint) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT vqjet.jet_ole(DATE '1899-12-30' + floor(s / 86400.0)::integer, (s - floor(s / 86400.0)::bigint * 86400)::integer) $$;

-- A text read as a date: day-month-year (or month first in query literals),
-- "-", "/" or "." between, two-digit years 00-29 as 20xx, a time after it or alone.
CREATE OR REPLACE FUNCTION vqjet.jet_parse_time(t text) RETURNS integer LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE m text[]; h integer; n integer; s integer;
BEGIN
  m := regexp_match(btrim(t), '^([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?\s*([AaPp][Mm])?$');
  IF m IS NULL THEN RETURN NULL; END IF;
  h := m[1]::integer; n := m[2]::integer; s := coalesce(m[3]::integer, 0);
  IF m[4] IS NOT NULL THEN
    IF h < 1 OR h > 12 THEN RETURN NULL; END IF;
    h := h % 12 + CASE WHEN lower(left(m[4], 1)) = 'p' THEN 12 ELSE 0 END;
  END IF;
  IF h > 23 OR n > 59 OR s > 59 THEN RETURN NULL; END IF;
  RETURN h * 3600 + n * 60 + s;
END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_parse_date(t text, month_first boolean) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE m text[]; y integer; mo integer; d integer; secs integer := 0; x integer;
BEGIN
  IF t IS NULL OR btrim(t) = '' THEN RETURN NULL; END IF;
  m := regexp_match(btrim(t), '^([0-9]{1,4})[-/.]([0-9]{1,2})[-/.]([0-9]{1,4})(?:\s+(.*))?$');
  IF m IS NULL THEN
    secs := vqjet.jet_parse_time(t);
    RETURN CASE WHEN secs IS NULL THEN NULL ELSE secs / 86400.0::double precision END;
  END IF;
  IF length(m[1]) >= 3 THEN
    IF length(m[3]) > 2 THEN RETURN NULL; END IF;
    y := m[1]::integer; mo := m[2]::integer; d := m[3]::integer;
  ELSE
    IF length(m[3]) = 3 THEN RETURN NULL; END IF;
    y := m[3]::integer;
    IF length(m[3]) <= 2 THEN y := CASE WHEN y < 30 THEN 2000 + y ELSE 1900 + y END; END IF;
    IF month_first THEN mo := m[1]::integer; d := m[2]::integer; ELSE mo := m[2]::integer; d := m[1]::integer; END IF;
    IF mo > 12 AND d <= 12 THEN x := mo; mo := d; d := x; END IF;
  END IF;
  IF y < 1 OR mo < 1 OR mo > 12 OR d < 1
     OR d > extract(day FROM make_date(y, mo, 1) + interval '1 month' - interval '1 day') THEN RETURN NULL; END IF;
  IF m[4] IS NOT NULL THEN
    secs := vqjet.jet_parse_time(m[4]);
    IF secs IS NULL THEN RETURN NULL; END IF;
  END IF;
  RETURN vqjet.jet_ole(make_date(y, mo, d), secs);
END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_datenum(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION vqjet.jet_datenum(v text) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN v IS NULL THEN NULL ELSE coalesce(vqjet.jet_parse_date(v COLLATE "C", false), vqjet.jet_fail(13)) END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_cdate(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;

CREATE OR REPLACE FUNCTION vqjet.jet_year(x double precision) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT extract(year FROM vqjet.jet_ole_date(x))::integer $$;
CREATE OR REPLACE FUNCTION vqjet.jet_month(x double precision) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT extract(month FROM vqjet.jet_ole_date(x))::integer $$;
CREATE OR REPLACE FUNCTION vqjet.jet_day(x double precision) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT extract(day FROM vqjet.jet_ole_date(x))::integer $$;
CREATE OR REPLACE FUNCTION vqjet.jet_hour(x double precision) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT vqjet.jet_ole_secs(x) / 3600 $$;
CREATE OR REPLACE FUNCTION vqjet.jet_minute(x double precision) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT vqjet.jet_ole_secs(x) / 60 % 60 $$;
CREATE OR REPLACE FUNCTION vqjet.jet_second(x double precision) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT vqjet.jet_ole_secs(x) % 60 $$;

-- The first day of the week: 1 Sunday ... 7; 0 the system's (Monday); Null 1.
CREATE OR REPLACE FUNCTION vqjet.jet_firstday(f double precision) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN f IS NULL THEN 1 WHEN vqjet.jet_long(f) = 0 THEN 2
    WHEN vqjet.jet_long(f) < 1 OR vqjet.jet_long(f) > 7 THEN vqjet.jet_fail(5)::integer ELSE vqjet.jet_long(f)::integer END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_weekday_from(d date, first integer) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT ((extract(dow FROM d)::integer + 1) - first + 7) % 7 + 1 $$;
CREATE OR REPLACE FUNCTION vqjet.jet_weekday(x double precision, f double precision DEFAULT 1) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT CASE WHEN x IS NULL THEN NULL ELSE vqjet.jet_weekday_from(vqjet.jet_ole_date(x), vqjet.jet_firstday(f)) END $$;

CREATE OR REPLACE FUNCTION vqjet.jet_dateserial(y double precision, mo double precision, d double precision)
RETURNS double precision LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE yy bigint; months bigint; mm integer; r date;
BEGIN
  IF y IS NULL OR mo IS NULL OR d IS NULL THEN RETURN NULL; END IF;
  yy := vqjet.jet_long(y);
  IF yy >= 0 AND yy < 30 THEN yy := 2000 + yy; ELSIF yy >= 30 AND yy < 100 THEN yy := 1900 + yy; END IF;
  months := yy * 12 + (vqjet.jet_long(mo) - 1);
  yy := floor(months / 12.0)::bigint;
  mm := (months - yy * 12)::integer + 1;
  IF yy < 100 OR yy > 9999 THEN PERFORM vqjet.jet_fail(5); END IF;
  r := make_date(yy::integer, mm, 1) + (vqjet.jet_long(d) - 1)::integer;
  IF extract(year FROM r) < 100 OR extract(year FROM r) > 9999 THEN PERFORM vqjet.jet_fail(5); END IF;
  RETURN vqjet.jet_ole(r, 0);
END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_timeserial(h double precision, n double precision, s double precision)
RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT vqjet.jet_ole_from_linear(vqjet.jet_long(h) * 3600 + vqjet.jet_long(n) * 60 + vqjet.jet_long(s)) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_datevalue(x double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT vqjet.jet_ole(vqjet.jet_ole_date(x), 0) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_timevalue(x double precision) RETURNS double precision LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT vqjet.jet_ole(DATE '1899-12-30', vqjet.jet_ole_secs(x)) $$;

CREATE OR REPLACE FUNCTION vqjet.jet_dateadd(iv text, k double precision, x double precision) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE i text := lower(btrim(iv)); n bigint; d date; s bigint;
BEGIN
  IF iv IS NULL OR k IS NULL OR x IS NULL THEN RETURN NULL; END IF;
  n := vqjet.jet_long(k);
  d := vqjet.jet_ole_date(x);
  IF i IN ('yyyy', 'q', 'm') THEN
    d := d + make_interval(months => (n * CASE i WHEN 'yyyy' THEN 12 WHEN 'q' THEN 3 ELSE 1 END)::integer);
    s := vqjet.jet_ole_secs(x);
  ELSIF i IN ('d', 'y', 'w', 'ww') THEN
    d := d + (n * CASE WHEN i = 'ww' THEN 7 ELSE 1 END)::integer;
    s := vqjet.jet_ole_secs(x);
  ELSIF i IN ('h', 'n', 's') THEN
    s := vqjet.jet_ole_linear(x) + n * CASE i WHEN 'h' THEN 3600 WHEN 'n' THEN 60 ELSE 1 END;
    d := DATE '1899-12-30' + floor(s / 86400.0)::integer;
    s := s - floor(s / 86400.0)::bigint * 86400;
  ELSE
    PERFORM vqjet.jet_fail(5);
  END IF;
  IF extract(year FROM d) < 100 OR extract(year FROM d) > 9999 THEN PERFORM vqjet.jet_fail(5); END IF;
  RETURN vqjet.jet_ole(d, s::integer);
END $$;

CREATE OR REPLACE FUNCTION vqjet.jet_weekstart(d date, first integer) RETURNS date LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT d - (vqjet.jet_weekday_from(d, first) - 1) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_datediff(iv text, x1 double precision, x2 double precision, f double precision DEFAULT 1)
RETURNS bigint LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE i text := lower(btrim(iv)); d1 date; d2 date; u integer; first integer;
BEGIN
  IF iv IS NULL OR x1 IS NULL OR x2 IS NULL THEN RETURN NULL; END IF;
  d1 := vqjet.jet_ole_date(x1); d2 := vqjet.jet_ole_date(x2);
  CASE i
    WHEN 'yyyy' THEN RETURN extract(year FROM d2) - extract(year FROM d1);
    WHEN 'q' THEN RETURN (extract(year FROM d2) * 4 + (extract(month FROM d2)::integer - 1) / 3)
                       - (extract(year FROM d1) * 4 + (extract(month FROM d1)::integer - 1) / 3);
    WHEN 'm' THEN RETURN (extract(year FROM d2) * 12 + extract(month FROM d2)) - (extract(year FROM d1) * 12 + extract(month FROM d1));
    WHEN 'd', 'y' THEN RETURN d2 - d1;
    WHEN 'w' THEN RETURN (d2 - d1) / 7;
    WHEN 'ww' THEN
      first := vqjet.jet_firstday(f);
      RETURN (vqjet.jet_weekstart(d2, first) - vqjet.jet_weekstart(d1, first)) / 7;
    WHEN 'h', 'n', 's' THEN
      u := CASE i WHEN 'h' THEN 3600 WHEN 'n' THEN 60 ELSE 1 END;
      RETURN floor(vqjet.jet_ole_linear(x2)::numeric / u) - floor(vqjet.jet_ole_linear(x1)::numeric / u);
    ELSE PERFORM vqjet.jet_fail(5);
  END CASE;
  RETURN NULL;
END $$;

-- Week of the year: 1 the week of 1 January, 2 the first week of four days, 3 the first full week.
CREATE OR REPLACE FUNCTION vqjet.jet_weekofyear(d date, first integer, fw integer) RETURNS integer
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE jan1 date := make_date(extract(year FROM d)::integer, 1, 1); st date;
BEGIN
  st := vqjet.jet_weekstart(jan1, first);
  IF fw = 2 AND jan1 - st >= 4 THEN st := st + 7; ELSIF fw = 3 AND st < jan1 THEN st := st + 7; END IF;
  IF d < st THEN RETURN vqjet.jet_weekofyear(make_date(extract(year FROM d)::integer - 1, 12, 31), first, fw); END IF;
  RETURN (d - st) / 7 + 1;
END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_datepart(iv text, x double precision, f double precision DEFAULT 1,
  fw double precision DEFAULT 1) RETURNS integer LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE i text := lower(btrim(iv)); d date; s integer; first integer; w bigint;
BEGIN
  IF iv IS NULL OR x IS NULL THEN RETURN NULL; END IF;
  d := vqjet.jet_ole_date(x); s := vqjet.jet_ole_secs(x); first := vqjet.jet_firstday(f);
  CASE i
    WHEN 'yyyy' THEN RETURN extract(year FROM d);
    WHEN 'q' THEN RETURN (extract(month FROM d)::integer - 1) / 3 + 1;
    WHEN 'm' THEN RETURN extract(month FROM d);
    WHEN 'y' THEN RETURN extract(doy FROM d);
    WHEN 'd' THEN RETURN extract(day FROM d);
    WHEN 'w' THEN RETURN vqjet.jet_weekday_from(d, first);
    WHEN 'ww' THEN
      w := coalesce(vqjet.jet_long(fw), 1);
      IF w = 0 THEN w := 1; END IF;
      IF w < 1 OR w > 3 THEN PERFORM vqjet.jet_fail(5); END IF;
      RETURN vqjet.jet_weekofyear(d, first, w::integer);
    WHEN 'h' THEN RETURN s / 3600;
    WHEN 'n' THEN RETURN s / 60 % 60;
    WHEN 's' THEN RETURN s % 60;
    ELSE PERFORM vqjet.jet_fail(5);
  END CASE;
  RETURN NULL;
END $$;

-- Today and now on the clock of the session's time zone.
CREATE OR REPLACE FUNCTION vqjet.jet_date() RETURNS double precision LANGUAGE sql VOLATILE PARALLEL SAFE AS
$$ SELECT vqjet.jet_ole(clock_timestamp()::timestamp::date, 0) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_time() RETURNS double precision LANGUAGE sql VOLATILE PARALLEL SAFE AS
$$ SELECT vqjet.jet_ole(DATE '1899-12-30', floor(extract(epoch FROM clock_timestamp()::timestamp::time))::integer) $$;
CREATE OR REPLACE FUNCTION vqjet.jet_now() RETURNS double precision LANGUAGE sql VOLATILE PARALLEL SAFE AS $$
  SELECT vqjet.jet_ole(t::date, floor(extract(epoch FROM t::time))::integer) FROM (SELECT clock_timestamp()::timestamp AS t) n $$;

-- ---- Format ---------------------------------------------------------------------
-- A format made of date parts (d, m, y, h, n, s, w, q) or a named date format.
CREATE OR REPLACE FUNCTION vqjet.jet_is_date_format(fmt text) RETURNS boolean LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE f text := lower(btrim(fmt)); i integer := 1; c text; j integer; datepart boolean := false;
BEGIN
  IF f IN ('general date', 'long date', 'medium date', 'short date', 'long time', 'medium time', 'short time') THEN RETURN true; END IF;
  IF f IN ('general number', 'currency', 'euro', 'fixed', 'standard', 'percent', 'scientific', 'yes/no', 'true/false', 'on/off') THEN
    RETURN false;
  END IF;
  WHILE i <= length(f) LOOP
    c := substr(f, i, 1);
    IF c = '"' THEN
      j := position('"' in substr(f, i + 1));
      i := CASE WHEN j = 0 THEN length(f) ELSE i + j END;
    ELSIF c = '\' THEN i := i + 1;
    ELSIF c IN ('0', '#', '%', '@') THEN RETURN false;
    ELSIF position(c in 'dmyhnswq') > 0 THEN datepart := true;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN datepart;
END $$;

CREATE OR REPLACE FUNCTION vqjet.jet_format_date(x double precision, fmt text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  days text[] := ARRAY['domingo', 'lunes', 'martes', 'miércoles', 'jueves', 'viernes', 'sábado'];
  dabbr text[] := ARRAY['dom', 'lun', 'mar', 'mié', 'jue', 'vie', 'sáb'];
  months text[] := ARRAY['enero', 'febrero', 'marzo', 'abril', 'mayo', 'junio', 'julio', 'agosto', 'septiembre',
    'octubre', 'noviembre', 'diciembre'];
  mabbr text[] := ARRAY['ene', 'feb', 'mar', 'abr', 'may', 'jun', 'jul', 'ago', 'sep', 'oct', 'nov', 'dic'];
  f text := fmt; lf text := lower(btrim(fmt));
  d date := vqjet.jet_ole_date(x); s integer := vqjet.jet_ole_secs(x);
  h integer; o text := ''; i integer := 1; c text; lc text; k integer; j integer; ampm boolean;
  after_hour boolean := false;
BEGIN
  f := CASE lf WHEN 'short date' THEN 'dd/mm/yyyy' WHEN 'long date' THEN 'dddd, d \de mmmm \de yyyy'
    WHEN 'medium date' THEN 'dd-mmm-yy' WHEN 'long time' THEN 'h:nn:ss' WHEN 'medium time' THEN 'hh:nn AM/PM'
    WHEN 'short time' THEN 'h:nn' WHEN 'general date' THEN 'c' ELSE f END;
  ampm := position('am/pm' in lower(f)) > 0;
  h := s / 3600;
  WHILE i <= length(f) LOOP
    c := substr(f, i, 1); lc := lower(c);
    IF c = '"' THEN
      j := position('"' in substr(f, i + 1));
      IF j = 0 THEN o := o || substr(f, i + 1); EXIT; END IF;
      o := o || substr(f, i + 1, j - 1);
      i := i + j + 1;
      CONTINUE;
    ELSIF c = '\' THEN
      o := o || substr(f, i + 1, 1);
      i := i + 2;
      CONTINUE;
    ELSIF lower(substr(f, i, 5)) = 'am/pm' THEN
      o := o || CASE WHEN h < 12 THEN 'AM' ELSE 'PM' END;
      i := i + 5;
      CONTINUE;
    ELSIF lc = 'c' THEN
      IF d <> DATE '1899-12-30' OR s = 0 THEN o := o || to_char(d, 'DD/MM/YYYY'); END IF;
      IF s <> 0 THEN
        o := o || CASE WHEN d <> DATE '1899-12-30' THEN ' ' ELSE '' END
             || (s / 3600)::text || ':' || lpad((s / 60 % 60)::text, 2, '0') || ':' || lpad((s % 60)::text, 2, '0');
      END IF;
      i := i + 1;
      CONTINUE;
    ELSIF position(lc in 'dmyhnswq') = 0 THEN
      o := o || c;
      i := i + 1;
      CONTINUE;
    END IF;
    k := 1;
    WHILE i + k <= length(f) AND lower(substr(f, i + k, 1)) = lc LOOP k := k + 1; END LOOP;
    IF lc = 'm' AND after_hour AND k <= 2 THEN lc := 'n'; END IF;
    CASE lc
      WHEN 'd' THEN
        o := o || CASE k WHEN 1 THEN extract(day FROM d)::text WHEN 2 THEN to_char(d, 'DD')
          WHEN 3 THEN dabbr[extract(dow FROM d)::integer + 1] WHEN 4 THEN days[extract(dow FROM d)::integer + 1]
          WHEN 5 THEN to_char(d, 'DD/MM/YYYY')
          ELSE days[extract(dow FROM d)::integer + 1] || ', ' || extract(day FROM d) || ' de '
            || months[extract(month FROM d)::integer] || ' de ' || to_char(d, 'YYYY') END;
      WHEN 'm' THEN
        o := o || CASE k WHEN 1 THEN extract(month FROM d)::text WHEN 2 THEN to_char(d, 'MM')
          WHEN 3 THEN mabbr[extract(month FROM d)::integer] ELSE months[extract(month FROM d)::integer] END;
      WHEN 'y' THEN
        o := o || CASE WHEN k = 1 THEN extract(doy FROM d)::text WHEN k <= 3 THEN to_char(d, 'YY') ELSE to_char(d, 'YYYY') END;
      WHEN 'h' THEN
        o := o || lpad((CASE WHEN ampm THEN CASE WHEN h % 12 = 0 THEN 12 ELSE h % 12 END ELSE h END)::text,
          CASE WHEN k >= 2 THEN 2 ELSE 1 END, '0');
      WHEN 'n' THEN o := o || lpad((s / 60 % 60)::text, CASE WHEN k >= 2 THEN 2 ELSE 1 END, '0');
      WHEN 's' THEN o := o || lpad((s % 60)::text, CASE WHEN k >= 2 THEN 2 ELSE 1 END, '0');
      WHEN 'w' THEN
        o := o || CASE WHEN k = 1 THEN vqjet.jet_weekday_from(d, 1)::text ELSE vqjet.jet_weekofyear(d, 1, 1)::text END;
      WHEN 'q' THEN o := o || ((extract(month FROM d)::integer - 1) / 3 + 1)::text;
    END CASE;
    after_hour := lc = 'h';
    i := i + k;
  END LOOP;
  RETURN o;
END $$;

-- The sections of a format, split at ";" outside quotes.
CREATE OR REPLACE FUNCTION vqjet.jet_format_sections(fmt text) RETURNS text[] LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE r text[] := ARRAY[]::text[]; cur text := ''; i integer := 1; c text; q boolean := false;
BEGIN
  WHILE i <= length(fmt) LOOP
    c := substr(fmt, i, 1);
    IF c = '"' THEN q := NOT q; cur := cur || c;
    ELSIF c = '\' AND NOT q THEN cur := cur || substr(fmt, i, 2); i := i + 1;
    ELSIF c = ';' AND NOT q THEN r := r || cur; cur := '';
    ELSE cur := cur || c;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN r || cur;
END $$;

-- A number through one section: 0 and # digits, "." the decimal place, ","
-- thousands, % a percentage; literals before and after the digits. Halves
-- round away from zero on the decimal value (15 significant digits).
CREATE OR REPLACE FUNCTION vqjet.jet_format_section(a numeric, sec text, signed boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  i integer := 1; c text; j integer; pre text := ''; post text := ''; seen boolean := false; point boolean := false;
  izeros integer := 0; dzeros integer := 0; dhash integer := 0; grp boolean := false; pct boolean := false;
  r numeric; ip text; dp text; o text; k integer;
BEGIN
  WHILE i <= length(sec) LOOP
    c := substr(sec, i, 1);
    IF c = '"' THEN
      j := position('"' in substr(sec, i + 1));
      IF j = 0 THEN j := length(sec) - i + 1; END IF;
      IF seen THEN post := post || substr(sec, i + 1, j - 1); ELSE pre := pre || substr(sec, i + 1, j - 1); END IF;
      i := i + j + 1;
      CONTINUE;
    ELSIF c = '\' THEN
      IF seen THEN post := post || substr(sec, i + 1, 1); ELSE pre := pre || substr(sec, i + 1, 1); END IF;
      i := i + 2;
      CONTINUE;
    ELSIF c IN ('0', '#') THEN
      IF point THEN
        IF c = '0' THEN dzeros := dzeros + 1 + dhash; dhash := 0; ELSE dhash := dhash + 1; END IF;
      ELSIF c = '0' THEN izeros := izeros + 1;
      END IF;
      seen := true;
      post := '';
    ELSIF c = '.' AND NOT point THEN point := true; seen := true; post := '';
    ELSIF c = ',' AND seen AND NOT point THEN grp := true;
    ELSE
      IF c = '%' THEN pct := true; END IF;
      IF seen THEN post := post || c; ELSE pre := pre || c; END IF;
    END IF;
    i := i + 1;
  END LOOP;
  IF pct THEN a := a * 100; END IF;
  r := round(abs(a), dzeros + dhash);
  ip := trunc(r)::text;
  IF ip = '0' AND izeros = 0 THEN ip := ''; END IF;
  ip := lpad(ip, greatest(izeros, length(ip)), '0');
  IF grp AND length(ip) > 3 THEN
    o := '';
    k := length(ip);
    WHILE k > 3 LOOP o := '.' || substr(ip, k - 2, 3) || o; k := k - 3; END LOOP;
    ip := left(ip, k) || o;
  END IF;
  dp := '';
  IF dzeros + dhash > 0 THEN
    dp := substr(r::text, position('.' in r::text) + 1);
    WHILE length(dp) > dzeros AND right(dp, 1) = '0' LOOP dp := left(dp, -1); END LOOP;
  END IF;
  RETURN CASE WHEN signed AND a < 0 THEN '-' ELSE '' END || pre || ip || CASE WHEN point THEN ',' ELSE '' END || dp || post;
END $$;

CREATE OR REPLACE FUNCTION vqjet.jet_format_num(x double precision, fmt text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE secs text[]; lf text := lower(btrim(fmt)); a numeric;
BEGIN
  IF lf = 'general number' THEN RETURN vqjet.jet_txt(x); END IF;
  IF lf IN ('yes/no', 'true/false', 'on/off') THEN
    RETURN CASE lf WHEN 'yes/no' THEN CASE WHEN x <> 0 THEN 'Sí' ELSE 'No' END
      WHEN 'true/false' THEN CASE WHEN x <> 0 THEN 'Verdadero' ELSE 'Falso' END
      ELSE CASE WHEN x <> 0 THEN 'Activado' ELSE 'Desactivado' END END;
  END IF;
  fmt := CASE lf WHEN 'currency' THEN '#,##0.00 "€";-#,##0.00 "€"' WHEN 'fixed' THEN '0.00'
    WHEN 'standard' THEN '#,##0.00' WHEN 'percent' THEN '0.00%' ELSE fmt END;
  a := x::numeric;
  secs := vqjet.jet_format_sections(fmt);
  IF a < 0 AND array_length(secs, 1) >= 2 AND secs[2] <> '' THEN RETURN vqjet.jet_format_section(a, secs[2], false); END IF;
  IF a = 0 AND array_length(secs, 1) >= 3 AND secs[3] <> '' THEN RETURN vqjet.jet_format_section(a, secs[3], false); END IF;
  RETURN vqjet.jet_format_section(a, secs[1], true);
END $$;

CREATE OR REPLACE FUNCTION vqjet.jet_format(v double precision, fmt text DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN v IS NULL THEN NULL WHEN coalesce(fmt, '') = '' THEN vqjet.jet_txt(v)
    WHEN vqjet.jet_is_date_format(fmt COLLATE "C") THEN vqjet.jet_format_date(v, fmt COLLATE "C")
    ELSE vqjet.jet_format_num(v, fmt COLLATE "C") END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_format(v text, fmt text DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN v IS NULL THEN NULL WHEN coalesce(fmt, '') = '' THEN v
    WHEN vqjet.jet_is_date_format(fmt COLLATE "C") THEN
      coalesce(vqjet.jet_format_date(coalesce(vqjet.jet_parse_date(v COLLATE "C", false),
        vqjet.jet_num_or_null(v COLLATE "C")), fmt COLLATE "C"), v)
    ELSE coalesce(vqjet.jet_format_num(coalesce(vqjet.jet_num_or_null(v COLLATE "C"),
      vqjet.jet_parse_date(v COLLATE "C", false)), fmt COLLATE "C"), v) END $$;

-- ---- LIKE -------------------------------------------------------------------------
-- A Jet pattern (* any run, ? any character, # a digit, [abc], [a-z], [!abc];
-- % and _ as * and ?) as a regular expression on lower-case text.
CREATE OR REPLACE FUNCTION vqjet.jet_like_regex(p text) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE r text := '^'; i integer := 1; n integer := length(p); c text; body text; neg boolean; k integer;
  a text; b text; st text; j integer; run boolean := false;
BEGIN
  WHILE i <= n LOOP
    c := substr(p, i, 1);
    IF c IN ('*', '%') THEN
      IF NOT run THEN r := r || '.*'; END IF;
      run := true;
      i := i + 1;
      CONTINUE;
    END IF;
    run := false;
    IF c IN ('?', '_') THEN r := r || '.';
    ELSIF c = '#' THEN r := r || '[0-9]';
    ELSIF c = '[' THEN
      j := position(']' in substr(p, i + 1));
      IF j = 0 THEN
        RAISE EXCEPTION USING ERRCODE = 'VQERR', DETAIL = '3075', MESSAGE = 'Patrón de LIKE no válido: «' || p || '»';
      END IF;
      body := substr(p, i + 1, j - 1);
      neg := length(body) >= 2 AND left(body, 1) = '!';
      k := CASE WHEN neg THEN 2 ELSE 1 END;
      st := '';
      WHILE k <= length(body) LOOP
        a := lower(substr(body, k, 1) COLLATE vqjet."JETFOLD");
        IF k + 2 <= length(body) AND substr(body, k + 1, 1) = '-' THEN
          b := lower(substr(body, k + 2, 1) COLLATE vqjet."JETFOLD");
          IF ascii(b) < ascii(a) THEN
            RAISE EXCEPTION USING ERRCODE = 'VQERR', DETAIL = '3075', MESSAGE = 'Patrón de LIKE no válido: «' || p || '»';
          END IF;
          st := st || CASE WHEN a ~ '^[A-Za-z0-9]$' OR ascii(a) > 127 THEN a ELSE '\' || a END || '-'
                || CASE WHEN b ~ '^[A-Za-z0-9]$' OR ascii(b) > 127 THEN b ELSE '\' || b END;
          k := k + 3;
        ELSE
          st := st || CASE WHEN a ~ '^[A-Za-z0-9]$' OR ascii(a) > 127 THEN a ELSE '\' || a END;
          k := k + 1;
        END IF;
      END LOOP;
      IF st <> '' THEN r := r || '[' || CASE WHEN neg THEN '^' ELSE '' END || st || ']'; END IF;
      i := i + j;
    ELSE
      c := lower(c COLLATE vqjet."JETFOLD");
      r := r || CASE WHEN c ~ '^[A-Za-z0-9]$' OR ascii(c) > 127 THEN c ELSE '\' || c END;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN r || '$';
END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_like(t text, p text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS
$$ SELECT lower(t COLLATE vqjet."JETFOLD") ~ (vqjet.jet_like_regex(p COLLATE "C") COLLATE vqjet."JETFOLD") $$;

-- ---- First and Last ----------------------------------------------------------------
CREATE OR REPLACE FUNCTION vqjet.jet_first_step(s anyarray, v anyelement) RETURNS anyarray
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN s IS NULL THEN ARRAY[v] ELSE s END $$;
CREATE OR REPLACE FUNCTION vqjet.jet_last_step(s anyarray, v anyelement) RETURNS anyarray
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ARRAY[v] $$;
CREATE OR REPLACE FUNCTION vqjet.jet_pick(s anyarray) RETURNS anyelement LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT s[1] $$;
CREATE OR REPLACE AGGREGATE vqjet.jet_first(anyelement) (SFUNC = vqjet.jet_first_step, STYPE = anyarray, FINALFUNC = vqjet.jet_pick);
CREATE OR REPLACE AGGREGATE vqjet.jet_last(anyelement) (SFUNC = vqjet.jet_last_step, STYPE = anyarray, FINALFUNC = vqjet.jet_pick);
)SQL";

    const char* const kDouble = "double precision";

    QString sqlWrapper(const QString& name, const QString& args, const QString& ret, const QString& call)
    {
        return QStringLiteral("CREATE OR REPLACE FUNCTION vqjet.%1(%2) RETURNS %3 LANGUAGE sql IMMUTABLE PARALLEL SAFE "
                              "AS $$ SELECT %4 $$;\n")
            .arg(name, args, ret, call);
    }

    // The overloads over the one form of each function.
    QString overloads()
    {
        const QString dbl = QLatin1String(kDouble);
        QString s;
        // Numbers given as text are read with the regional settings.
        const std::pair<const char*, const char*> fromText[] = { { "jet_clng", "integer" }, { "jet_cint", "integer" },
            { "jet_cdbl", kDouble }, { "jet_ccur", kDouble }, { "jet_csng", kDouble }, { "jet_int", kDouble },
            { "jet_fix", kDouble }, { "jet_abs", kDouble }, { "jet_sgn", "integer" }, { "jet_sqr", kDouble } };
        for (const auto& [fn, ret] : fromText)
            s += sqlWrapper(fn, "v text", ret, QStringLiteral("vqjet.%1(vqjet.jet_num(v))").arg(QLatin1String(fn)));
        s += sqlWrapper("jet_round", "v text, n double precision DEFAULT 0", dbl, "vqjet.jet_round(vqjet.jet_num(v), n)");
        // Whole numbers stay whole.
        for (const char* t : { "smallint", "integer", "bigint" }) {
            const QString type = QLatin1String(t);
            s += sqlWrapper("jet_int", "v " + type, type, "v");
            s += sqlWrapper("jet_fix", "v " + type, type, "v");
            s += sqlWrapper("jet_abs", "v " + type, type, "abs(v)");
            s += sqlWrapper("jet_round", "v " + type + ", n double precision DEFAULT 0", type,
                QStringLiteral("CASE WHEN n IS NULL THEN NULL WHEN vqjet.jet_long(n) < 0 OR vqjet.jet_long(n) > 15 "
                               "THEN vqjet.jet_fail(5)::%1 ELSE v END")
                    .arg(type));
        }
        // Numbers given where a text is taken are written as CStr writes them.
        const struct {
            const char* fn;
            const char* args;
            const char* call;
            const char* ret;
        } fromNumber[] = {
            { "jet_left", "v double precision, n double precision", "vqjet.jet_txt(v), n", "text" },
            { "jet_right", "v double precision, n double precision", "vqjet.jet_txt(v), n", "text" },
            { "jet_mid", "v double precision, st double precision", "vqjet.jet_txt(v), st", "text" },
            { "jet_mid", "v double precision, st double precision, n double precision", "vqjet.jet_txt(v), st, n",
                "text" },
            { "jet_len", "v double precision", "vqjet.jet_txt(v)", "integer" },
            { "jet_trim", "v double precision", "vqjet.jet_txt(v)", "text" },
            { "jet_ltrim", "v double precision", "vqjet.jet_txt(v)", "text" },
            { "jet_rtrim", "v double precision", "vqjet.jet_txt(v)", "text" },
            { "jet_ucase", "v double precision", "vqjet.jet_txt(v)", "text" },
            { "jet_lcase", "v double precision", "vqjet.jet_txt(v)", "text" },
            { "jet_asc", "v double precision", "vqjet.jet_txt(v)", "integer" },
            { "jet_like", "t double precision, p text", "vqjet.jet_txt(t), p", "boolean" },
        };
        for (const auto& f : fromNumber)
            s += sqlWrapper(f.fn, f.args, f.ret, QStringLiteral("vqjet.%1(%2)").arg(QLatin1String(f.fn), QLatin1String(f.call)));
        // Dates given as text are read in the regional order.
        const std::pair<const char*, const char*> dates[] = { { "jet_year", "integer" }, { "jet_month", "integer" },
            { "jet_day", "integer" }, { "jet_hour", "integer" }, { "jet_minute", "integer" },
            { "jet_second", "integer" }, { "jet_datevalue", kDouble }, { "jet_timevalue", kDouble },
            { "jet_cdate", kDouble } };
        for (const auto& [fn, ret] : dates)
            s += sqlWrapper(fn, "x text", ret, QStringLiteral("vqjet.%1(vqjet.jet_datenum(x))").arg(QLatin1String(fn)));
        s += sqlWrapper("jet_weekday", "x text, f double precision DEFAULT 1", "integer",
            "vqjet.jet_weekday(vqjet.jet_datenum(x), f)");
        s += sqlWrapper("jet_dateadd", "iv text, k double precision, x text", dbl,
            "vqjet.jet_dateadd(iv, k, vqjet.jet_datenum(x))");
        const std::pair<const char*, const char*> pairs[] = { { "text", "text" }, { "text", kDouble },
            { kDouble, "text" } };
        for (const auto& [a, b] : pairs)
            s += sqlWrapper("jet_datediff",
                QStringLiteral("iv text, x1 %1, x2 %2, f double precision DEFAULT 1").arg(QLatin1String(a), QLatin1String(b)),
                "bigint", "vqjet.jet_datediff(iv, vqjet.jet_datenum(x1), vqjet.jet_datenum(x2), f)");
        s += sqlWrapper("jet_datepart", "iv text, x text, f double precision DEFAULT 1, fw double precision DEFAULT 1",
            "integer", "vqjet.jet_datepart(iv, vqjet.jet_datenum(x), f, fw)");
        // "+": two texts are joined, whole numbers added as whole numbers,
        // anything else added as numbers (texts read with the regional settings).
        const char* const types[] = { "text", "integer", "bigint", kDouble };
        for (const char* a : types) {
            for (const char* b : types) {
                const bool textA = QLatin1String(a) == QLatin1String("text");
                const bool textB = QLatin1String(b) == QLatin1String("text");
                const bool wholeA = !textA && QLatin1String(a) != dbl;
                const bool wholeB = !textB && QLatin1String(b) != dbl;
                QString ret, body;
                if (textA && textB)
                    ret = "text", body = "a || b";
                else if (wholeA && wholeB)
                    ret = "bigint", body = "a::bigint + b";
                else
                    ret = dbl, body = "vqjet.jet_num(a) + vqjet.jet_num(b)";
                s += sqlWrapper("jet_add", QStringLiteral("a %1, b %2").arg(QLatin1String(a), QLatin1String(b)), ret, body);
            }
        }
        return s;
    }

} // namespace

QString pgJetLibrarySql()
{
    static const QString sql = QString::fromUtf8(kLibrary) + overloads()
        + QStringLiteral("DELETE FROM vqjet.version;\nINSERT INTO vqjet.version VALUES (%1);\n").arg(kPgJetLibraryVersion);
    return sql;
}

} // namespace vq::db
