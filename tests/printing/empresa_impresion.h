#pragma once
// A company with euros (see the documents fixture) and the records the field
// resolver reads: a print format and its item as rows of values, the
// document's header and the company row as recordsets positioned as the
// print engine leaves them.

#include "core/estado.h"
#include "devices/impresoras.h"
#include "platform/db/database.h"
#include "printing/camposformato.h"
#include "printing/paginaformato.h"
#include "tests/documents/empresa_documentos.h"

#include <memory>

namespace vq::test {

class EmpresaImpresion : public EmpresaDocumentos {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        estado().CapturaErrores = true;
        auto o = std::make_unique<ObjetoImpresoraFalso>();
        objeto = o.get();
        instala_objeto_impresora(std::move(o));
    }

    // The header of that document, sought by its number as the engine does.
    std::unique_ptr<db::Recordset> cabecera(const QString& tipo, int numero)
    {
        auto rs
            = estado().BaseDatosEmpresa->openRecordset(QStringLiteral("Cabecera ") + tipo, db::RecordsetType::Table);
        rs->seek(QStringLiteral("="), numero);
        return rs;
    }
    std::unique_ptr<db::Recordset> linea(const QString& tipo, int numero, int n)
    {
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM [Lineas ") + tipo + QStringLiteral("] WHERE Numero = ? AND Linea = ?"),
            db::RecordsetType::Snapshot, db::Params { numero, n });
        return rs;
    }
    std::unique_ptr<db::Recordset> empresa()
    {
        return estado().BaseDatosEmpresa->openRecordset(QStringLiteral("Datos Empresa"), db::RecordsetType::Table);
    }

    // What one item prints. The format's kind, receipt flag and description
    // length, and the item's other columns, as given.
    struct Llamada {
        QString tipo = documentos::kTickets;
        bool ticket = true;
        int longitud_descripcion = 0;
        impresion::RegistroFormato cabecera;
        impresion::RegistroFormato linea;
        impresion::RegistroFormato empresa;
        int numero = 0;
        bool encontrada = false;
        QVariantMap elemento;
        impresion::ContextoFormato* contexto = nullptr;
        bool memo = false;
    };
    QString resuelve(const QString& campo, Llamada& l)
    {
        const auto formato = impresion::RegistroFormato::de_valores(
            { { QStringLiteral("Fichero"), l.tipo }, { QStringLiteral("Ticket"), l.ticket },
                { QStringLiteral("Longitud Descripcion"), l.longitud_descripcion } });
        QVariantMap e { { QStringLiteral("Campo"), campo }, { QStringLiteral("Texto"), QVariant() },
            { QStringLiteral("Color"), QString() }, { QStringLiteral("Horizontal"), 2.0 },
            { QStringLiteral("Vertical"), 3.0 }, { QStringLiteral("FinHorizontal"), 10.0 },
            { QStringLiteral("FinVertical"), 3.0 }, { QStringLiteral("Alineacion"), QString() },
            { QStringLiteral("Tamaño"), 10 } };
        for (auto it = l.elemento.cbegin(); it != l.elemento.cend(); ++it)
            e.insert(it.key(), it.value());
        const auto elemento = impresion::RegistroFormato::de_valores(e);
        // The resolver's rules, boxes and memo rows drawn as a page draws
        // them.
        std::vector<impresion::DibujoFormato> dibujos;
        const QString t = impresion::dime_valor_campo_formato(
            formato, elemento, l.cabecera, l.linea, l.empresa, l.numero, l.memo, l.encontrada, l.contexto, &dibujos);
        impresion::pinta_dibujos_formato(objeto_impresora(), dibujos);
        return t;
    }

    ObjetoImpresoraFalso* objeto = nullptr;
};

} // namespace vq::test
