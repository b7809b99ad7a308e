#pragma once
// A company with euros as the main currency (two decimals), till 1 "Barra",
// waiter 3 "Ana", and the current shift 2 opened on 10-03-2024 with 100 in
// the drawer; helpers that store tickets with their lines and treasury rows.

#include "core/estado.h"
#include "platform/settings.h"
#include "tests/documents/empresa_documentos.h"

#include <QDate>
#include <QDateTime>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace vq::test {

class EmpresaCierre : public EmpresaDocumentos {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        estado().CierreConsultado = -1;
        carpeta.añade_fila(QStringLiteral("Cajas"), { { QStringLiteral("Codigo"), 1 }, { QStringLiteral("Nombre"), QStringLiteral("Barra") } });
        carpeta.añade_fila(QStringLiteral("Camareros"), { { QStringLiteral("Codigo"), 3 }, { QStringLiteral("Nombre"), QStringLiteral("Ana") } });
        carpeta.añade_fila(QStringLiteral("Turnos"),
            { { QStringLiteral("Codigo"), 2 }, { QStringLiteral("Nombre"), QStringLiteral("Turno 2") },
                { QStringLiteral("Fecha"), QDate(2024, 3, 10) }, { QStringLiteral("Saldo Inicial"), 100 } });
        settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("2"));
    }

    // A ticket of till 1 paid in cash, dated in the shift, with one line of
    // that price at 10 % and the header columns given on top.
    void ticket(int numero, double precio, QVariantMap cabecera = {}, double iva = 10)
    {
        const std::pair<const char*, QVariant> defecto[] = {
            { "Fecha", QDate(2024, 3, 10) },
            { "Hora", QDateTime(QDate(1899, 12, 30), QTime(13, 5, 9)) },
            { "Caja", 1 },
            { "Camarero", 3 },
            { "Personas", 2 },
            { "Forma de Pago", QStringLiteral("Efectivo") },
            { "Entrega", precio },
            { "Historico", -1 },
        };
        for (const auto& [campo, valor] : defecto)
            if (!cabecera.contains(QString::fromUtf8(campo)))
                cabecera.insert(QString::fromUtf8(campo), valor);
        documento(QStringLiteral("Tickets de Venta"), numero, cabecera, { { QStringLiteral("CAFE"), 1, precio, 0, iva } });
    }
    // A cashier without the right to see the closing's sums, who must type
    // the exact Total as counted cash.
    void cajero_sin_sumas(bool obliga_cuadre = true)
    {
        settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("MostrarDatosCierre"), QStringLiteral("No"));
        if (obliga_cuadre)
            settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("ObligaCuadreCaja"), QStringLiteral("Si"));
        carpeta.añade_usuario(QStringLiteral("CAJA"), QStringLiteral("Caja"));
        estado().UsuarioActual = QStringLiteral("CAJA");
    }
    // A treasury row of till 1, open unless the columns say otherwise.
    void movimiento_caja(const QString& tabla, const QString& clave, int numero, double importe, QVariantMap resto = {})
    {
        if (!resto.contains(QStringLiteral("Caja")))
            resto.insert(QStringLiteral("Caja"), 1);
        movimiento(tabla, clave, numero, importe, resto);
    }
};

} // namespace vq::test
