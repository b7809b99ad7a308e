#pragma once
// The figures of the open closing of till 1 as one hand-written query, in
// SQLite's and in PostgreSQL's SQL: the raw baseline of the closing
// benchmarks.

#include "bench/generador_empresa.h"

#include <cstdlib>

namespace vq::bench {

// One till that takes every ticket: tickets and lines per ticket from the
// arguments (default 200000 4), 5,000 receipts, incomes and expenses.
inline TamanoEmpresa tamano_cierre(int argc, char** argv)
{
    TamanoEmpresa t;
    t.tickets = argc > 1 ? std::atoi(argv[1]) : 200000;
    t.lineas_por_ticket = argc > 2 ? std::atoi(argv[2]) : 4;
    t.cajas = 1;
    t.movimientos = 5000;
    return t;
}

// One row per payment part of each open, not parked ticket of till 1: its
// method and amount; then the sums and counts by class, the diners and the
// movement sums.
inline const char* const kConsultaCierre = R"SQL(
WITH t AS (
  SELECT M.Numero, M."Forma de Pago" AS f, M.FormaPago1 AS f1, M.FormaPago2 AS f2, M.FormaPago3 AS f3,
         ROUND(M.Entrega, 2) AS e, ROUND(M.Entrega2, 2) AS e2, ROUND(M.Entrega3, 2) AS e3, M.Cuenta AS c,
         M.Personas AS p,
         ROUND(TOTAL(ROUND(L.Cantidad * ROUND(L.Precio, 2) * (1 - L.Descuento / 100.0), 4)), 2) AS total
  FROM "Cabecera Tickets de Venta" M LEFT JOIN "Lineas Tickets de Venta" L ON L.Numero = M.Numero
  WHERE M.Caja = 1 AND M.Facturado = 0 AND M.Aplazado = 0
  GROUP BY M.Numero),
partes AS (
  SELECT CASE WHEN f = 'Facturado' THEN 'Pendiente' ELSE COALESCE(f, '') END AS m,
         CASE WHEN c THEN e ELSE MIN(e, total) END AS a, total FROM t WHERE COALESCE(f2, '') = ''
  UNION ALL
  SELECT CASE WHEN COALESCE(f1, '') = 'Efectivo' THEN 'Efectivo' ELSE '*' END,
         CASE WHEN c THEN total - e2 - (CASE WHEN COALESCE(f3, '') <> '' THEN e3 ELSE 0 END)
              ELSE MIN(total - e2 - (CASE WHEN COALESCE(f3, '') <> '' THEN e3 ELSE 0 END), total) END, total
  FROM t WHERE COALESCE(f2, '') <> ''
  UNION ALL
  SELECT CASE WHEN f2 = 'Efectivo' THEN 'Efectivo' ELSE '*' END, CASE WHEN c THEN e2 ELSE MIN(e2, total) END, total
  FROM t WHERE COALESCE(f2, '') <> ''
  UNION ALL
  SELECT CASE WHEN f3 = 'Efectivo' THEN 'Efectivo' ELSE '*' END, CASE WHEN c THEN e3 ELSE MIN(e3, total) END, total
  FROM t WHERE COALESCE(f3, '') <> '')
SELECT TOTAL(CASE WHEN m = 'Efectivo' THEN a END), TOTAL(CASE WHEN m NOT IN ('Efectivo', 'Pendiente') THEN a END),
       TOTAL(CASE WHEN m = 'Pendiente' THEN total END), SUM(m = 'Efectivo'), SUM(m NOT IN ('Efectivo', 'Pendiente')),
       (SELECT TOTAL(p) FROM t),
       (SELECT TOTAL(ROUND(Importe, 2)) FROM "Recibos de Clientes" WHERE Caja = 1 AND Historico = -1 AND Estado = 'Pagado'),
       (SELECT TOTAL(ROUND(Importe, 2)) FROM Ingresos WHERE Caja = 1 AND Historico = -1),
       (SELECT TOTAL(ROUND(Importe, 2)) FROM Gastos WHERE Caja = 1 AND Historico = -1)
FROM partes
)SQL";

// The same figures on the server: the company file as a schema first in the
// search path. Money is stored there as double precision and rounded in it
// (to n decimals as round(x * 10^n) / 10^n), as SQLite rounds its doubles:
// through numeric the server spends most of the query converting.
inline const char* const kConsultaCierrePg = R"SQL(
WITH l AS (
  SELECT "Numero",
         round(sum(round("Cantidad" * (round("Precio" * 100) / 100) * (1 - "Descuento" / 100.0) * 10000) / 10000) * 100)
           / 100 AS total
  FROM "Lineas Tickets de Venta" GROUP BY "Numero"),
t AS (
  SELECT M."Forma de Pago" AS f, M."FormaPago1" AS f1, M."FormaPago2" AS f2, M."FormaPago3" AS f3,
         round(M."Entrega" * 100) / 100 AS e, round(M."Entrega2" * 100) / 100 AS e2,
         round(M."Entrega3" * 100) / 100 AS e3, M."Cuenta" <> 0 AS c, M."Personas" AS p, coalesce(l.total, 0) AS total
  FROM "Cabecera Tickets de Venta" M LEFT JOIN l ON l."Numero" = M."Numero"
  WHERE M."Caja" = 1 AND M."Facturado" = 0 AND M."Aplazado" = 0),
partes AS (
  SELECT CASE WHEN f = 'Facturado' THEN 'Pendiente' ELSE coalesce(f, '') END AS m,
         CASE WHEN c THEN e ELSE least(e, total) END AS a, total FROM t WHERE coalesce(f2, '') = ''
  UNION ALL
  SELECT CASE WHEN coalesce(f1, '') = 'Efectivo' THEN 'Efectivo' ELSE '*' END,
         CASE WHEN c THEN total - e2 - (CASE WHEN coalesce(f3, '') <> '' THEN e3 ELSE 0 END)
              ELSE least(total - e2 - (CASE WHEN coalesce(f3, '') <> '' THEN e3 ELSE 0 END), total) END, total
  FROM t WHERE coalesce(f2, '') <> ''
  UNION ALL
  SELECT CASE WHEN f2 = 'Efectivo' THEN 'Efectivo' ELSE '*' END, CASE WHEN c THEN e2 ELSE least(e2, total) END, total
  FROM t WHERE coalesce(f2, '') <> ''
  UNION ALL
  SELECT CASE WHEN f3 = 'Efectivo' THEN 'Efectivo' ELSE '*' END, CASE WHEN c THEN e3 ELSE least(e3, total) END, total
  FROM t WHERE coalesce(f3, '') <> '')
SELECT coalesce(sum(a) FILTER (WHERE m = 'Efectivo'), 0),
       coalesce(sum(a) FILTER (WHERE m NOT IN ('Efectivo', 'Pendiente')), 0),
       coalesce(sum(total) FILTER (WHERE m = 'Pendiente'), 0), count(*) FILTER (WHERE m = 'Efectivo'),
       count(*) FILTER (WHERE m NOT IN ('Efectivo', 'Pendiente')),
       (SELECT coalesce(sum(p), 0) FROM t),
       (SELECT coalesce(sum(round("Importe" * 100) / 100), 0) FROM "Recibos de Clientes"
        WHERE "Caja" = 1 AND "Historico" = -1 AND "Estado" = 'Pagado'),
       (SELECT coalesce(sum(round("Importe" * 100) / 100), 0) FROM "Ingresos" WHERE "Caja" = 1 AND "Historico" = -1),
       (SELECT coalesce(sum(round("Importe" * 100) / 100), 0) FROM "Gastos" WHERE "Caja" = 1 AND "Historico" = -1)
FROM partes
)SQL";

} // namespace vq::bench
