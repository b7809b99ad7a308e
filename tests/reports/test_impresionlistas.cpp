/*
 * Checks how tree lists and grids are laid out and printed, by measuring the text boxes that a
 * fake printer records. Most tests install that fake, fill a small widget, print it and look boxes
 * up by their exact text; the company lines test instead reads the laid-out pages without
 * printing. Expected positions are in centimetres and are worked out from column widths at 15
 * twips a pixel and 567 twips a centimetre. Jobs left open, rejected jobs and a machine with no
 * printers are covered too.
 */
#include "core/dialogoimprimir.h"
#include "reports/impresionlistas.h"
#include "reports/registro.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::informes;

namespace {

// The fake printer object and one installed printer.
ObjetoImpresoraFalso& instala_impresora_falsa()
{
    instala_impresoras(std::make_unique<ImpresorasFalsas>(QStringList { QStringLiteral("Laser") }));
    auto objeto = std::make_unique<ObjetoImpresoraFalso>();
    // Ownership passes on in the next line, so tests keep this reference to set up the fake and
    // read its documents.
    auto& r = *objeto;
    instala_objeto_impresora(std::move(objeto));
    return r;
}

// A list of three columns (the last right-aligned) and n rows.
void llena_lista(QTreeWidget& lista, int filas)
{
    // The 10 point size matters: the title size and the line spacing expected further down are
    // computed from it.
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(10);
    lista.setFont(f);
    lista.setColumnCount(3);
    lista.setHeaderLabels({ QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Importe") });
    lista.headerItem()->setTextAlignment(2, Qt::AlignRight);
    lista.setColumnWidth(0, 100); // 1500 twips
    lista.setColumnWidth(1, 400); // 6000
    lista.setColumnWidth(2, 200); // 3000
    // Each item is owned by the list it is built with. Codes and names count from 1 but amounts
    // from 0, so the second row reads 2, Artículo 2 and 1,50.
    for (int i = 0; i < filas; ++i)
        new QTreeWidgetItem(&lista,
            { QString::number(i + 1), QStringLiteral("Artículo %1").arg(i + 1), QStringLiteral("%1,50").arg(i) });
}

// Pages count from 1. The boxes are copied, so the result must be kept in a variable if pointers
// into it are to outlive the statement.
QList<ObjetoImpresoraFalso::Caja> de_pagina(const ObjetoImpresoraFalso::Documento& d, int pagina)
{
    QList<ObjetoImpresoraFalso::Caja> r;
    for (const auto& c : d.cajas)
        if (c.pagina == pagina)
            r << c;
    return r;
}

// Gives the first box whose whole text matches, or null. The pointer refers into the list passed
// in; with a temporary list it is good only until the end of that full expression.
const ObjetoImpresoraFalso::Caja* caja(const QList<ObjetoImpresoraFalso::Caja>& cajas, const QString& texto)
{
    for (const auto& c : cajas)
        if (c.texto == texto)
            return &c;
    return nullptr;
}

} // namespace

TEST(ImpresionListas, PageHeaderRowsAndBreaksOnThePrinter)
{
    test::TestEnvironment env;
    auto& p = instala_impresora_falsa();
    registra_modulo();
    ASSERT_TRUE(hay_impresion_listas());
    // A font unlike the list's Arial 10, so that the closing checks can tell whether it was
    // restored.
    p.FontName = QStringLiteral("Courier");
    p.FontSize = 12;
    QTreeWidget lista;
    llena_lista(lista, 60);
    imprime_lista(lista, QStringLiteral("Artículos"), false, QStringLiteral("Sub uno"), QStringLiteral("Sub dos"),
        QStringLiteral("60 registros"), {}, true, true, false);
    ASSERT_EQ(p.documentos.size(), 1);
    const auto& d = p.documentos[0];
    EXPECT_GT(d.paginas, 1);
    const auto pagina1 = de_pagina(d, 1);
    // Title: whole part of 10 x 1.5 = 15 points, bold and underlined, at a whole centimetre.
    const auto* titulo = caja(pagina1, QStringLiteral("Artículos"));
    ASSERT_TRUE(titulo);
    EXPECT_EQ(titulo->fuente.tamaño, 15);
    EXPECT_TRUE(titulo->fuente.negrita && titulo->fuente.subrayado);
    const double x_titulo = titulo->caja.left();
    // Nine letters at 0.2 cm make 1.8 cm; (21 - 1.8) / 2 is 9.6, which rounds down to 9 cm.
    EXPECT_NEAR(x_titulo, std::floor((21.0 - 9 * 0.2) / 2), 1e-9);
    // Subtitles at 1 cm, the page number ending 1 cm from the right edge.
    EXPECT_NEAR(caja(pagina1, QStringLiteral("Sub uno"))->caja.left(), 1.0, 1e-9);
    const auto* numero = caja(pagina1, QStringLiteral("Página: 1"));
    ASSERT_TRUE(numero);
    EXPECT_NEAR(numero->caja.left() + numero->caja.width(), 20.0, 1e-9);
    // Line spacing is 30 twips per point of the list's font: 300 / 567, about 0.53 cm.
    EXPECT_NEAR(
        caja(pagina1, QStringLiteral("Sub dos"))->caja.top() - caja(pagina1, QStringLiteral("Sub uno"))->caja.top(),
        10 * 30 / 567.0, 1e-9);
    // Headings underlined; the right-aligned one ends 0.2 cm before its column's edge.
    const auto* importe = caja(pagina1, QStringLiteral("Importe"));
    EXPECT_TRUE(importe->fuente.subrayado);
    // The three columns end at 10500 twips, about 18.52 cm, so the text ends near 18.32 cm.
    EXPECT_NEAR(importe->caja.left() + importe->caja.width(), (1500 + 6000 + 3000) / 567.0 - 0.2, 1e-9);
    // Rows in the plain font; the second page starts with its own header.
    const auto* fila1 = caja(pagina1, QStringLiteral("Artículo 1"));
    ASSERT_TRUE(fila1);
    EXPECT_FALSE(fila1->fuente.negrita || fila1->fuente.subrayado);
    EXPECT_TRUE(caja(de_pagina(d, 2), QStringLiteral("Página: 2")));
    for (const auto& c : d.cajas)
        if (c.texto.startsWith(QStringLiteral("Artículo ")))
            EXPECT_LE(c.caja.top(), 27.7 - 2.0);
    EXPECT_TRUE(caja(de_pagina(d, d.paginas), QStringLiteral("60 registros")));
    // The printer's font is put back.
    EXPECT_EQ(p.FontName, QStringLiteral("Courier"));
    EXPECT_EQ(p.FontSize, 12);
}

TEST(ImpresionListas, ColumnsPastTheRightLimitAndAContinuedJob)
{
    test::TestEnvironment env;
    auto& p = instala_impresora_falsa();
    QTreeWidget lista;
    llena_lista(lista, 2);
    // The columns now add up to 16500 twips, about 29.1 cm, so the third is left out whole,
    // heading and amounts alike.
    lista.setColumnWidth(2, 600); // 9000 twips: past 20 cm
    ObjetoImpresoraFalso& objeto = p;
    // The seventh value, false here and true in the second call, decides whether the job is
    // closed. Nothing counts as a document until the second call ends.
    imprime_lista_impresora(lista, PeticionLista { QStringLiteral("T"), false, {}, {}, {}, {}, false, true, false });
    EXPECT_TRUE(objeto.documentos.isEmpty()); // still open
    QTreeWidget sumas;
    llena_lista(sumas, 1);
    sumas.topLevelItem(0)->setText(1, QStringLiteral("Suma"));
    imprime_lista_impresora(sumas, PeticionLista { QStringLiteral("T"), false, {}, {}, {}, {}, true, false, false });
    ASSERT_EQ(objeto.documentos.size(), 1);
    const auto& d = objeto.documentos[0];
    EXPECT_EQ(d.paginas, 1);
    EXPECT_FALSE(caja(d.cajas, QStringLiteral("1,50")));
    EXPECT_FALSE(caja(d.cajas, QStringLiteral("Importe")));
    const auto* suma = caja(d.cajas, QStringLiteral("Suma"));
    ASSERT_TRUE(suma);
    // The second list carries on below the last row of the first, on the same page, instead of
    // starting again at the top.
    EXPECT_GT(suma->caja.top(), caja(d.cajas, QStringLiteral("Artículo 2"))->caja.top());
    EXPECT_FALSE(suma->fuente.negrita);
}

TEST(ImpresionListas, CompanyLinesAsTheSettingsAsk)
{
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta(env);
    carpeta.abre();
    carpeta.pon_datos_empresa({ { QStringLiteral("Razon Social"), QStringLiteral("Bar Prueba SL") },
        { QStringLiteral("NIF"), QStringLiteral("B12345678") }, { QStringLiteral("Codigo Postal"), 8001 } });
    // The setting is compared with case: Si turns the company name on, while the si saved next
    // leaves the tax number out.
    settings().save(QStringLiteral("Opciones"), QStringLiteral("RazonSocialCabeceraEmpresa"), QStringLiteral("Si"));
    settings().save(QStringLiteral("Opciones"), QStringLiteral("NIFCabeceraEmpresa"), QStringLiteral("si"));
    ObjetoImpresoraFalso p;
    QTreeWidget lista;
    llena_lista(lista, 0);
    // The fake is local and never installed, because the layout is read straight from the canvas
    // pages.
    Lienzo l(p);
    maqueta_lista(
        l, lista, PeticionLista { QStringLiteral("T"), false, {}, {}, QStringLiteral("fin"), {}, true, true, true });
    QStringList vistos;
    for (const auto& e : l.paginas()[0].elementos)
        vistos << e.texto;
    EXPECT_TRUE(vistos.contains(QStringLiteral("Bar Prueba SL")));
    EXPECT_FALSE(vistos.contains(QStringLiteral("NIF/CIF: B12345678"))); // "si" is not "Si"
    // An empty list: the header and the closing line.
    EXPECT_TRUE(vistos.contains(QStringLiteral("Importe")));
    EXPECT_TRUE(vistos.contains(QStringLiteral("fin")));
}

TEST(ImpresionListas, APrinterErrorDropsTheJobAndSaysSo)
{
    test::TestEnvironment env;
    auto& p = instala_impresora_falsa();
    // Must be set before printing. The failed job may leave neither a finished nor a pending
    // document, only the message.
    p.rechaza_trabajos = true;
    QTreeWidget lista;
    llena_lista(lista, 3);
    imprime_lista_impresora(lista, PeticionLista { QStringLiteral("T") });
    EXPECT_TRUE(p.documentos.isEmpty());
    EXPECT_TRUE(p.pendientes.isEmpty());
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("Error de impresora. Por favor, revise la configuración de la impresora.") });

    // Without a printer installed nothing is laid out.
    instala_impresoras(std::make_unique<ImpresorasFalsas>());
    // Drops the earlier printer error, so the comparison below sees just the message of the second
    // attempt.
    env.windows().clear();
    imprime_lista_impresora(lista, PeticionLista { QStringLiteral("T") });
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("No existe ninguna impresora instalada en este equipo.") });
}

TEST(ImpresionListas, PlainGridFlushRightWithoutCompanyLines)
{
    test::TestEnvironment env;
    auto& p = instala_impresora_falsa();
    registra_modulo();
    QTableWidget rejilla(2, 2);
    rejilla.setHorizontalHeaderLabels({ QStringLiteral("Fecha"), QStringLiteral("Nota") });
    rejilla.setColumnWidth(0, 100);
    rejilla.setColumnWidth(1, 200);
    for (int r = 0; r < 2; ++r) {
        auto* a = new QTableWidgetItem(QStringLiteral("0%1-01-2026").arg(r + 1));
        a->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The table takes ownership of the item.
        rejilla.setItem(r, 0, a);
        rejilla.setItem(r, 1, new QTableWidgetItem(QStringLiteral("Nota %1").arg(r)));
    }
    imprime_rejilla(rejilla, QStringLiteral("Anotaciones de Clientes"), QStringLiteral("a"), QStringLiteral("b"), {},
        {}, true, true);
    ASSERT_EQ(p.documentos.size(), 1);
    const auto* fecha = caja(p.documentos[0].cajas, QStringLiteral("01-01-2026"));
    ASSERT_TRUE(fecha);
    // The first column is 100 pixels, 1500 twips, so its right-aligned text ends at about 2.65 cm,
    // without the 0.2 cm gap that the tree list leaves.
    EXPECT_NEAR(fecha->caja.left() + fecha->caja.width(), 1500 / 567.0, 1e-9);
    bool fecha_cabecera = false;
    for (const auto& c : p.documentos[0].cajas)
        fecha_cabecera = fecha_cabecera
            || c.texto == QStringLiteral("Fecha: ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    EXPECT_TRUE(fecha_cabecera);
}
