#pragma once
// The figures of the open closing of till 1 as one hand-written SQLite
// query: the raw baseline of the closing benchmarks.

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

} // namespace vq::bench
