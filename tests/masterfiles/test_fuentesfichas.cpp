// The font box of the forms that design a till button (Artículos,
// Familias), in their real windows, on a machine whose fonts are three
// known names: a record whose font the machine lacks shows that name and,
// saved with the box untouched, keeps it on file (and leaves the last font
// chosen alone); a font picked in the box is what is stored. An article's
// printer the list has no entry for is kept the same way.
#include "core/estado.h"
#include "forms/formularios.h"
#include "forms/frmficharegistro.h"
#include "masterfiles/familias.h"
#include "masterfiles/frmarticulos.h"
#include "masterfiles/frmfamilias.h"
#include "masterfiles/registro.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/values.h"
#include "platform/settings.h"
#include "tests/documents/empresa_documentos.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace vq;
using namespace vq::maestros;

namespace {

// No machine has this font.
const QString kSinInstalar = QStringLiteral("Zqx Fuente Sin Instalar 7");

struct FichaFuente {
    const char* formulario;
    const char* tabla;
    const char* clave;
    QVariant codigo;
    int caja; // a box of text the person changes
    const char* ajuste; // the setting that keeps the last font chosen
    std::function<QComboBox*(QWidget*)> combo;
};

class FuentesFichas : public test::EmpresaDocumentos {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        env.windows().setFontFamilies({ QStringLiteral("Arial"), QStringLiteral("Tahoma"), QStringLiteral("Verdana") });
        maestros::registra_modulo();
    }
    void TearDown() override
    {
        m_ventana.reset();
        EmpresaDocumentos::TearDown();
    }
    db::Database& base() { return *estado().BaseDatosEmpresa; }
    QString fuente(const FichaFuente& f)
    {
        auto rs = base().openRecordset(QStringLiteral("SELECT [Fuente] FROM [%1] WHERE [%2] = ?")
                                           .arg(QString::fromUtf8(f.tabla), QString::fromUtf8(f.clave)),
            db::RecordsetType::Snapshot, { f.codigo });
        return rs->eof() ? QStringLiteral("(none)") : db::toText(rs->value(0));
    }
    frmFichaRegistro* abre(const FichaFuente& f)
    {
        m_ventana.reset(crea_formulario(QString::fromUtf8(f.formulario)));
        m_ventana->show();
        return qobject_cast<frmFichaRegistro*>(m_ventana.get());
    }
    std::unique_ptr<QWidget> m_ventana;
};

} // namespace

TEST_F(FuentesFichas, UnaFuenteQueLaMaquinaNoTieneSeGuardaComoEstaba)
{
    base().execute(QStringLiteral("DELETE FROM [Articulos]"));
    base().execute(QStringLiteral("DELETE FROM [Familias]"));
    carpeta.añade_fila(QStringLiteral("Familias"),
        test::m({ { "Codigo", 5 }, { "Nombre", QStringLiteral("BEBIDAS") }, { "Fuente", kSinInstalar } }));
    carpeta.añade_fila(QStringLiteral("Articulos"),
        test::m({ { "Referencia", QStringLiteral("AGUA") }, { "Descripcion", QStringLiteral("Agua") },
            { "Familia", 5 }, { "Fuente", kSinInstalar }, { "impresora", 7 } }));
    const FichaFuente fichas[] = {
        { "frmArticulos", "Articulos", "Referencia", QStringLiteral("AGUA"), 1, "UltimaFuenteArticulos",
            [](QWidget* w) { return static_cast<frmArticulos*>(w)->comFuente; } },
        { "frmFamilias", "Familias", "Codigo", 5, LogicaFamilias::Nombre, "UltimaFuenteFamilias",
            [](QWidget* w) { return static_cast<frmFamilias*>(w)->comFuente; } },
    };
    for (const FichaFuente& f : fichas) {
        SCOPED_TRACE(f.formulario);
        frmFichaRegistro* v = abre(f);
        ASSERT_TRUE(v);
        QComboBox* combo = f.combo(m_ventana.get());
        ASSERT_EQ(combo->count(), 3);
        // The box says which font the record has, and offers none in its place.
        EXPECT_EQ(combo->currentIndex(), -1) << combo->currentText().toStdString();
        EXPECT_EQ(combo->placeholderText(), kSinInstalar);

        QLineEdit* caja = v->bdCampo[size_t(f.caja)];
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, QStringLiteral("Otro nombre"));
        env.windows().clear();
        v->accion(QStringLiteral("guardar"))->trigger();
        EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();
        EXPECT_EQ(fuente(f), kSinInstalar);
        EXPECT_TRUE(settings().get(QStringLiteral("Opciones"), QString::fromUtf8(f.ajuste)).isEmpty());

        // Chosen by the person: stored, and kept as the last one chosen.
        combo->setCurrentIndex(2);
        emit combo->activated(2);
        emit combo->textActivated(combo->itemText(2));
        EXPECT_TRUE(combo->placeholderText().isEmpty());
        v->accion(QStringLiteral("guardar"))->trigger();
        EXPECT_EQ(fuente(f), QStringLiteral("Verdana"));
        EXPECT_EQ(settings().get(QStringLiteral("Opciones"), QString::fromUtf8(f.ajuste)), QStringLiteral("Verdana"));
    }
    auto rs = base().openRecordset(
        QStringLiteral("SELECT [impresora] FROM [Articulos] WHERE [Referencia] = 'AGUA'"), db::RecordsetType::Snapshot);
    EXPECT_EQ(db::toLong(rs->value(0)), 7);
}
