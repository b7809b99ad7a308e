/*
 * Fills the tables for waiter tests on top of the rooms and tables from the base fixture, then
 * gives tests two ways to read the database back. Both readers open a new snapshot, so they see
 * what is stored and not what a form holds.
 */
#pragma once
// A company with three waiters (one keeping an older clear PIN, one with no
// PIN), the rooms and tables of EmpresaMesas, and shift rows of two waiters;
// the user "Jefe" holds the master-file rights, "Becario" none.

#include "platform/db/values.h"
#include "tests/masterfiles/empresa_mesas.h"

namespace vq::test {

class EmpresaCamareros : public EmpresaMesas {
protected:
    void SetUp() override
    {
        // Must run first: the base sets its own company name and current user, which would
        // overwrite "Norte" and "Jefe".
        EmpresaMesas::SetUp();
        estado().NombreEmpresa = QStringLiteral("Norte");
        carpeta.añade_usuario(QStringLiteral("Jefe"), QStringLiteral("Jefe"), {},
            { QStringLiteral("C51"), QStringLiteral("C52"), QStringLiteral("C53"), QStringLiteral("C54") });
        carpeta.añade_usuario(QStringLiteral("Becario"), QStringLiteral("Becario"));
        estado().UsuarioActual = QStringLiteral("Jefe");
        carpeta.añade_fila(QStringLiteral("Camareros"),
            m({ { "Codigo", 0 }, { "Nombre", QStringLiteral("Casa") }, { "Contra", QVariant(QMetaType::fromType<QString>()) } }));
        carpeta.añade_fila(QStringLiteral("Camareros"),
            m({ { "Codigo", 5 }, { "Nombre", QStringLiteral("Ana") }, { "Contra", QStringLiteral("1234") },
                { "rediff", QStringLiteral("PUL-5") }, { "BlocIngreso", true }, { "Codigo Postal", 8001 },
                { "Precio Hora", 1500 } }));
        carpeta.añade_fila(QStringLiteral("Camareros"),
            m({ { "Codigo", 7 }, { "Nombre", QStringLiteral("Luis") }, { "Contra", QVariant(QMetaType::fromType<QString>()) },
                { "Precio Hora", 7.5 } }));
        // Waiter 5 gets shifts 1 and 2, waiter 7 shift 1, and waiter 0 none.
        for (const auto& [camarero, turno] : { std::pair { 5, 1 }, { 5, 2 }, { 7, 1 } })
            carpeta.añade_fila(QStringLiteral("Camareros a Turnos"), m({ { "Camarero", camarero }, { "Turno", turno } }));
    }
    // Returns an invalid QVariant when no waiter has the code.
    QVariant camarero(int codigo, const char* columna)
    {
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM Camareros WHERE Codigo = ?"), db::RecordsetType::Snapshot, { codigo });
        return rs->eof() ? QVariant() : rs->value(QString::fromUtf8(columna));
    }
    qint64 cuenta(const QString& sql, const db::Params& p = {})
    {
        // The query must yield a row, as a SELECT COUNT(*) does, because the first column is read
        // without testing eof().
        auto rs = estado().BaseDatosEmpresa->openRecordset(sql, db::RecordsetType::Snapshot, p);
        return db::toLong(rs->value(0));
    }
};

} // namespace vq::test
