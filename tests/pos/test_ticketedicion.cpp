// Working on the lines of the ticket on screen: rows opened by presses and
// typed codes, the keypad, the grid keys and the cell editor, quantity and
// price changes and deletions with their logs, and the pickers.
#include "tests/pos/empresa_ticket.h"

using namespace vq;
using namespace vq::test;
using pos::TicketPantalla;

namespace {

class TicketEdicion : public EmpresaTicket {
protected:
    // A ticket of lines (reference, description, quantity, price, printed, printed quantity).
    void lineas(const QList<QStringList>& filas)
    {
        pos::RejillaTexto& g = ticket.gridArticulos;
        g.setRows(int(filas.size()) + 1);
        for (int i = 0; i < filas.size(); ++i) {
            const QStringList& f = filas[i];
            g.setTextMatrix(i + 1, 0, f.value(0));
            g.setTextMatrix(i + 1, 1, f.value(1));
            g.setTextMatrix(i + 1, 5, f.value(2));
            g.setTextMatrix(i + 1, 6, f.value(3));
            g.setTextMatrix(i + 1, 9, QStringLiteral("0"));
            g.setTextMatrix(i + 1, 11, f.value(4, QStringLiteral("No")));
            g.setTextMatrix(i + 1, 12, f.value(5, QStringLiteral("0")));
        }
        ticket.calcula_totales();
    }
    void selecciona(int fila)
    {
        ticket.pon_celda(fila, 0);
        ticket.gridArticulos.seleccionaFilaActual();
    }
    QStringList mensajes() const { return const_cast<TestEnvironment&>(entorno).windows().messages(); }
};

} // namespace

TEST_F(TicketEdicion, FilasQueAbrenLasPulsaciones)
{
    ajuste(QStringLiteral("NoAcumularCantidades"), QStringLiteral("Si"));
    for (const char* c : { "CAFE", "AGUA", "BOCA" })
        ticket.pulsar_articulo(QString::fromUtf8(c));
    // A press with a line in the middle current opens the line right after it.
    selecciona(1);
    ticket.pulsar_articulo(QStringLiteral("OFER"));
    EXPECT_EQ(referencias(), (QStringList { "CAFE", "OFER", "AGUA", "BOCA" }));
    EXPECT_EQ(ticket.gridArticulos.Row, 2);
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(3, 6), QStringLiteral("1,21"));

    // A closed ticket gets no row: the press lands on the current row.
    ticket.pon_estado(pos::TicketPantalla::EstadoTicket::Cerrado);
    ticket.nuevo_articulo(false);
    EXPECT_EQ(ticket.gridArticulos.Rows(), 5);
    ticket.nuevo_articulo(true);
    EXPECT_EQ(ticket.gridArticulos.Rows(), 6);
    EXPECT_TRUE(ticket.gridArticulos.filaVacia(3));
    // A current row without description is reused.
    ticket.pon_estado(pos::TicketPantalla::EstadoTicket::Abierto);
    ticket.pulsar_articulo(QStringLiteral("MIN"));
    EXPECT_EQ(ticket.gridArticulos.Rows(), 6);
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(3, 0), QStringLiteral("MIN"));
}

// A charged ticket left on screen (after "No" to going on with tickets):
// touching articles writes over none of its lines, nor adds one.
TEST_F(TicketEdicion, UnTicketCobradoNoSeReescribe)
{
    for (const char* c : { "CAFE", "AGUA" })
        ticket.pulsar_articulo(QString::fromUtf8(c));
    ticket.pon_estado(pos::TicketPantalla::EstadoTicket::Cerrado);
    const QStringList antes = referencias();
    const int filas = ticket.gridArticulos.Rows();
    const QString total = ticket.gridArticulos.TextMatrix(1, 6);
    for (const char* c : { "BOCA", "OFER" })
        ticket.pulsar_articulo(QString::fromUtf8(c));
    EXPECT_EQ(referencias(), antes);
    EXPECT_EQ(ticket.gridArticulos.Rows(), filas);
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 6), total);
}

TEST_F(TicketEdicion, PulsacionesDeUnaFamiliaQueCombina)
{
    ticket.FamiliaActual = 6;
    ticket.ModoCombinado = ticket.PermitirCombinar = ticket.NuevaLineaCombinada = true;
    ticket.pulsar_articulo(QStringLiteral("CAFE"));
    ticket.pulsar_articulo(QStringLiteral("AGUA"));
    // A complete combination current: the next press opens a line.
    ticket.pulsar_articulo(QStringLiteral("BOCA"));
    EXPECT_EQ(referencias(), (QStringList { "CAFE+AGUA", "BOCA" }));
    // Showing the family again: the next press opens a line whatever is current.
    ticket.NuevaLineaCombinada = true;
    ticket.pulsar_articulo(QStringLiteral("MIN"));
    ticket.pulsar_articulo(QStringLiteral("STK"));
    EXPECT_EQ(referencias(), (QStringList { "CAFE+AGUA", "BOCA", "MIN+STK" }));
    // Selecting a line first makes the next press complete it.
    selecciona(2);
    ticket.pulsar_articulo(QStringLiteral("CAFE"));
    EXPECT_EQ(referencias(), (QStringList { "CAFE+AGUA", "BOCA+CAFE", "MIN+STK" }));
}

TEST_F(TicketEdicion, VistaYSeleccionDeFila)
{
    pos::RejillaTexto& g = ticket.gridArticulos;
    g.setRows(20);
    g.filasVisibles = 12;
    g.TopRow = 1;
    g.Row = 9;
    ticket.ultimalinea();
    EXPECT_EQ(g.TopRow, 1);
    g.Row = 10;
    ticket.ultimalinea();
    EXPECT_EQ(g.TopRow, 11);

    g.Row = 4;
    g.Col = 6;
    ticket.txtEdit.Visible = true;
    ticket.InsertandoArticulo = true;
    int fila = 999;
    ticket.seleccionarFila(fila);
    EXPECT_EQ(fila, 4);
    EXPECT_EQ(g.Col, 0);
    EXPECT_EQ(g.RowSel, 4);
    EXPECT_EQ(g.ColSel, pos::col_ticket::Total - 1); // the last column
    EXPECT_FALSE(ticket.txtEdit.Visible);
    EXPECT_FALSE(ticket.InsertandoArticulo);
}

TEST_F(TicketEdicion, TecladoNumerico)
{
    constexpr int Borrar = -1;
    struct Caso {
        const char* nombre;
        std::vector<int> teclas;
        const char* resultado;
    };
    const Caso casos[] = {
        { "segundo separador no cuenta", { 1, 10, 5, 10 }, "1,5" },
        { "separador solo", { 10 }, "," },
        { "borrar un caracter", { 1, Borrar }, "" },
        { "borrar vacio", { Borrar }, "" },
        { "borrar el ultimo", { 1, 2, 3, Borrar }, "12" },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        TicketPantalla t;
        for (int tecla : k.teclas)
            tecla == Borrar ? t.btnBorrar_Click() : t.btnNumero_Click(tecla);
        EXPECT_EQ(t.etiNumero, QString::fromUtf8(k.resultado));
    }

    // With the scale: a digit drops the weight, backspace shortens it, the
    // clear key switches the poll off and on.
    ajuste(QStringLiteral("ActivarBalanza"), QStringLiteral("Si"));
    TicketPantalla t;
    t.Timer2 = true;
    t.etiNumero = QStringLiteral("0,250");
    t.btnBorrar_Click();
    EXPECT_EQ(t.etiNumero, QStringLiteral("0,25"));
    EXPECT_FALSE(t.Timer2);
    t.Timer2 = true;
    t.btnNumero_Click(7);
    EXPECT_EQ(t.etiNumero, QStringLiteral("7"));
    EXPECT_FALSE(t.Timer2);
    t.btnLimpiar_Click();
    EXPECT_TRUE(t.Timer2);
    EXPECT_EQ(t.etiNumero, QString());
    t.etiNumero = QStringLiteral("0,100");
    t.btnLimpiar_Click();
    EXPECT_FALSE(t.Timer2);
    EXPECT_EQ(t.etiNumero, QString());
}

TEST_F(TicketEdicion, TeclaDeDescuentoDeLinea)
{
    lineas({ { "CAFE", "CAFE", "2,00", "3,00" } });
    selecciona(1);
    ticket.btnNumero_Click(1);
    ticket.btnNumero_Click(0);
    EXPECT_EQ(ticket.btnLimpiarTag(), QStringLiteral("C"));
    ticket.btnLimpiar_Click();
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 7), QString());

    ajuste(QStringLiteral("chkAtivarDescuentoLineal"), QStringLiteral("Si"));
    ticket.btnLimpiar_Click(); // empty entry: the line stays
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 7), QString());
    ticket.btnNumero_Click(5);
    ticket.btnNumero_Click(0);
    ticket.btnLimpiar_Click();
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 7), QStringLiteral("50"));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 8), QStringLiteral("3,00"));
    EXPECT_EQ(ticket.etiImportes[2], QStringLiteral("3,00"));
    EXPECT_EQ(ticket.etiNumero, QString());
}

TEST_F(TicketEdicion, EscribirEnLasCeldas)
{
    lineas({ { "CAFE", "CAFE", "1,00", "1,10" } });
    pos::RejillaTexto& g = ticket.gridArticulos;
    struct Caso {
        const char* nombre;
        int columna;
        int caracter;
        bool preguntarPrecio;
        bool abre;
        const char* texto;
    };
    const Caso casos[] = {
        { "cifra en la cantidad", 5, '7', false, true, "7" },
        { "letra en la cantidad abre con el texto", 5, 'a', false, true, "1,00" },
        { "precio sin preguntar precio", 6, '5', false, false, "" },
        { "precio que se pregunta", 6, '5', true, true, "5" },
        { "referencia sin mostrar referencias", 0, 'A', false, false, "" },
        { "detalle", 4, 'x', false, true, "x" },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ticket.txtEdit = {};
        ticket.foco = pos::FocoTicket::Rejilla;
        ticket.PreguntarPrecio = k.preguntarPrecio;
        ticket.pon_celda(1, k.columna);
        ticket.gridArticulos_KeyPress(k.caracter);
        EXPECT_EQ(ticket.txtEdit.Visible, k.abre);
        if (k.abre)
            EXPECT_EQ(ticket.txtEdit.Text, QString::fromUtf8(k.texto));
        ticket.txtEdit.Visible = false;
    }

    // Enter on the description moves right; on the amount or tax rate it
    // leaves the grid for the new-line button.
    ticket.pon_celda(1, 1);
    ticket.gridArticulos_KeyPress('\r');
    EXPECT_EQ(g.Col, 2);
    for (int c : { 8, 9 }) {
        ticket.foco = pos::FocoTicket::Rejilla;
        ticket.pon_celda(1, c);
        ticket.gridArticulos_KeyPress('\r');
        EXPECT_EQ(ticket.foco, pos::FocoTicket::Otro);
    }
}

TEST_F(TicketEdicion, ConfirmarUnaCantidadTecleada)
{
    lineas({ { "CAFE", "CAFE", "1,00", "1,10" } });
    ticket.pon_celda(1, 5);
    ticket.gridArticulos_KeyPress('2');
    ticket.txtEdit_KeyDown(Qt::Key_Return);
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 5), QStringLiteral("2,00"));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 8), QStringLiteral("2,20"));
    EXPECT_EQ(ticket.gridArticulos.Col, 6);
    EXPECT_FALSE(ticket.txtEdit.Visible);

    // Below the article's minimum sale quantity the minimum is taken.
    lineas({ { "MIN", "CHUPITO", "2,00", "1,00" } });
    ticket.foco = pos::FocoTicket::Rejilla;
    ticket.pon_celda(1, 5);
    ticket.gridArticulos_KeyPress('1');
    ticket.txtEdit_KeyDown(Qt::Key_Return);
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 5), QStringLiteral("2,00"));

    // Esc drops what was typed.
    ticket.foco = pos::FocoTicket::Rejilla;
    ticket.pon_celda(1, 5);
    ticket.gridArticulos_KeyPress('9');
    ticket.txtEdit_KeyDown(Qt::Key_Escape);
    ticket.pon_celda(1, 6);
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 5), QStringLiteral("2,00"));
}

TEST_F(TicketEdicion, ReferenciaTecleadaYReferenciaDeProveedor)
{
    base->execute(QStringLiteral("UPDATE [Articulos] SET [Referencia Proveedor] = 'P-77' WHERE [Referencia] = 'CAFE'"));
    ajuste(QStringLiteral("MostrarReferenciaArticulos"), QStringLiteral("Si"));
    ajuste(QStringLiteral("UsarRefProveedor"), QStringLiteral("Si"));
    ticket.pon_celda(1, 0);
    ticket.gridArticulos_KeyPress('P');
    for (const QChar ch : QStringLiteral("-77"))
        ticket.txtEdit.Text += ch;
    ticket.txtEdit_KeyDown(Qt::Key_Return);
    EXPECT_EQ(ticket.txtEdit.Text, QStringLiteral("CAFE"));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 0), QStringLiteral("CAFE"));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 1), QStringLiteral("CAFE"));
    EXPECT_EQ(ticket.etiImportes[8], QStringLiteral("1,10"));
}

TEST_F(TicketEdicion, TeclasDeFuncionYPickers)
{
    ajuste(QStringLiteral("MostrarReferenciaArticulos"), QStringLiteral("Si"));
    // F4 on the reference with three articles chosen: three priced lines.
    dialogos.busquedas.push_back(QStringList { "CAFE", "AGUA", "BOCA" });
    ticket.pon_celda(1, 0);
    ticket.gridArticulos_KeyDown(Qt::Key_F4);
    EXPECT_EQ(referencias(), (QStringList { "CAFE", "AGUA", "BOCA" }));
    EXPECT_EQ(ticket.etiImportes[8], QStringLiteral("3,47"));

    // F4 on the detail: the size to its hidden column, the colour through the box.
    dialogos.tarifas.push_back(std::pair { QStringLiteral("XL"), QStringLiteral("ROJO") });
    ticket.foco = pos::FocoTicket::Rejilla;
    ticket.pon_celda(2, 4);
    ticket.gridArticulos_KeyDown(Qt::Key_F4);
    ticket.pon_celda(2, 5);
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(2, 3), QStringLiteral("XL"));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(2, 4), QStringLiteral("ROJO"));

    // F4 on the discount asks for the customer's rows.
    ticket.PanelTicket[6] = QStringLiteral("Cliente: 12");
    dialogos.tarifas.push_back(std::pair { QStringLiteral("1"), QStringLiteral("7,5") });
    ticket.pon_celda(1, 7);
    ticket.gridArticulos_KeyDown(Qt::Key_F4);
    ticket.pon_celda(1, 8);
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 7), QStringLiteral("7,50"));
    EXPECT_EQ(dialogos.pedidos.last(), QStringLiteral("tarifa 2 CAFE 12"));

    // F9: letters are refused until a number, which goes in as typed; the
    // reference the edit box showed is not entered again.
    entorno.windows().answerInput(QStringLiteral("abc"));
    entorno.windows().answerInput(QStringLiteral("3"));
    ticket.pon_celda(3, 0);
    ticket.gridArticulos_KeyDown(Qt::Key_F9);
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(3, 5), QStringLiteral("3"));
    EXPECT_EQ(referencias(), (QStringList { "CAFE", "AGUA", "BOCA" }));
    EXPECT_EQ(mensajes(), QStringList { QStringLiteral("Solo se permiten números") });
    entorno.windows().answerInput(QString());
    ticket.gridArticulos_KeyDown(Qt::Key_F9);
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(3, 5), QStringLiteral("3"));
    EXPECT_EQ(referencias().size(), 3);

    // Up on the first line and Down on the last do not move.
    ticket.pon_celda(1, 0);
    ticket.procesa_tecla_rejilla(Qt::Key_Up);
    EXPECT_EQ(ticket.gridArticulos.Row, 1);
    ticket.pon_celda(3, 0);
    ticket.procesa_tecla_rejilla(Qt::Key_Down);
    EXPECT_EQ(ticket.gridArticulos.Row, 3);
    ticket.procesa_tecla_rejilla(Qt::Key_Up);
    EXPECT_EQ(ticket.gridArticulos.Row, 2);
    ticket.btnSubirLinea_Click();
    ticket.btnSubirLinea_Click();
    EXPECT_EQ(ticket.gridArticulos.Row, 1);
    ticket.btnBajarLinea_Click();
    EXPECT_EQ(ticket.gridArticulos.Row, 2);
    EXPECT_EQ(ticket.gridArticulos.ColSel, pos::col_ticket::Total - 1); // the last column
}

TEST_F(TicketEdicion, CambioDeCantidad)
{
    struct Caso {
        const char* nombre;
        const char* referencia;
        bool permiso;
        const char* entrada;
        const char* cantidad;
        const char* impresa;
        QStringList log;
        QStringList comandas;
        QStringList mensajes;
    };
    const Caso casos[] = {
        { "aumento", "CAFE", false, "5", "5,00", "5,00", {}, {}, {} },
        { "igual", "AGUA", false, "3", "3,00", "0", {}, {}, {} },
        { "reduccion con permiso", "CAFE", true, "1", "1,00", "1,00", { "3|3|100001|CAFE|CAFE|2|1.1|1.1|2.2" },
            { "CAFE|3 - LUIS|7 - MESA 7|2 - CAFE" }, {} },
        { "reduccion sin permiso", "CAFE", false, "1", "3,00", "3,00",
            { "5|3|100001| |Intento Bloqueado de Reducir Cantidad|2|1.1|1.1|0" }, {},
            { "No puedes introducir menos cantidades de las que hay ya" } },
        // Marked sent with nothing sent: the kitchen has none of it to cancel.
        { "entrada que no es un numero", "AGUA", true, "1,2,3", "0,00", "0", { "3|3|100001|AGUA|AGUA|3|1.1|1.1|3.3" },
            {}, {} },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // The log only grows: each case reads the rows it added.
        const qsizetype antes = log_usuarios().size();
        ticket.AnulacionesPorImprimir.clear();
        entorno.windows().clear();
        lineas({ { QString::fromUtf8(k.referencia), QString::fromUtf8(k.referencia), "3,00", "1,10", "Si",
            k.referencia == QStringLiteral("CAFE") ? "3,00" : "0" } });
        selecciona(1);
        ticket.PermisoCambiarCantidad = k.permiso;
        ticket.etiNumero = QString::fromUtf8(k.entrada);
        ticket.btnArtCantidad_Click();
        EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 5), QString::fromUtf8(k.cantidad));
        EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 12), QString::fromUtf8(k.impresa));
        EXPECT_EQ(log_usuarios().mid(antes), k.log);
        EXPECT_EQ(anulaciones_por_imprimir(), k.comandas);
        EXPECT_EQ(anulaciones.comandas, QStringList()); // not before the ticket is stored
        EXPECT_EQ(mensajes(), k.mensajes);
        EXPECT_EQ(ticket.etiNumero, QString());
    }
    EXPECT_TRUE(fichero_log(QStringLiteral("LOG"))
                    .contains(QStringLiteral(
                        " ;3 - LUIS ha quitado unidades de la línea en la FS: 100001 el art: CAFE cnt: 2 Precio: "
                        "1,10 total: 2,2")));

    entorno.windows().clear();
    ticket.etiNumero.clear();
    ticket.btnArtCantidad_Click();
    ticket.gridArticulos.setTextMatrix(1, 0, QString());
    ticket.etiNumero = QStringLiteral("2");
    ticket.btnArtCantidad_Click();
    EXPECT_EQ(mensajes(), (QStringList { "Tienes que introducir el importe ", "Tienes que introducir un Articulo" }));
}

TEST_F(TicketEdicion, CambioDePrecio)
{
    lineas({ { "CAFE", "CAFE", "4,00", "2,50" } });
    selecciona(1);
    ticket.etiNumero = QStringLiteral("2");
    ticket.btnArtPrecio_Click();
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 6), QStringLiteral("2,00"));
    EXPECT_EQ(ticket.etiImportes[8], QStringLiteral("8,00"));
    EXPECT_EQ(log_usuarios(), QStringList { QStringLiteral("4|3|100001|CAFE|CAFE|4|2.5|2|2") });
    EXPECT_TRUE(fichero_log(QStringLiteral("LOG"))
                    .contains(QStringLiteral(
                        "3 - LUIS ha Reducido el prcio en la línea en la FS: 100001 el art: CAFE cnt: 4,00 Precio: 2 "
                        "total: 2")));
    // A rise is not logged.
    ticket.etiNumero = QStringLiteral("3");
    ticket.btnArtPrecio_Click();
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 6), QStringLiteral("3,00"));
    EXPECT_EQ(log_usuarios().size(), 1);

    // The price button that only turns the entry negative.
    ajuste(QStringLiteral("chkNoModificarPrecio"), QStringLiteral("Si"));
    ticket.etiNumero = QStringLiteral("12");
    ticket.btnArtPrecio_Click();
    ticket.btnArtPrecio_Click();
    EXPECT_EQ(ticket.etiNumero, QStringLiteral("-12"));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 6), QStringLiteral("3,00"));

    // An article left off the final receipt takes no price, even without an entry.
    ajuste(QStringLiteral("chkNoModificarPrecio"), QString());
    lineas({ { "NOIMP", "TAPA", "1,00", "0" } });
    selecciona(1);
    ticket.etiNumero.clear();
    ticket.btnArtPrecio_Click();
    EXPECT_EQ(mensajes(),
        QStringList { QStringLiteral("No se puede poner precio un artículo que no se imprime en  el ticket final") });
}

TEST_F(TicketEdicion, BorrarLineas)
{
    const QList<QStringList> tres { { "CAFE", "CAFE", "1,00", "1,00" },
        { "AGUA", "AGUA", "3,00", "2,00", "Si", "2,00" }, { "BOCA", "BOCADILLO", "1,00", "4,00" } };
    // Deletion is off unless the setting is exactly "No".
    lineas(tres);
    selecciona(2);
    ticket.eliminar_articulo(0);
    EXPECT_EQ(referencias().size(), 3);

    ajuste(QStringLiteral("NoEliminarLineas"), QStringLiteral("No"));
    ticket.pon_estado(pos::TicketPantalla::EstadoTicket::Cerrado);
    ticket.eliminar_articulo(0);
    EXPECT_EQ(referencias().size(), 3);
    ticket.pon_estado(pos::TicketPantalla::EstadoTicket::Abierto);

    ticket.eliminar_articulo(0);
    EXPECT_EQ(referencias(), (QStringList { "CAFE", "BOCA" }));
    EXPECT_EQ(ticket.gridArticulos.Row, 2);
    EXPECT_EQ(ticket.etiImportes[8], QStringLiteral("5,00"));
    // Three waters, two of them in the kitchen: the slip cancels those two.
    EXPECT_EQ(anulaciones_por_imprimir(), QStringList { QStringLiteral("AGUA|3 - LUIS|7 - MESA 7|2,00 - AGUA") });
    EXPECT_EQ(log_usuarios(), QStringList { QStringLiteral("2|3|100001|AGUA|AGUA|3|2|6|6") });
    EXPECT_TRUE(
        fichero_log(QStringLiteral("LOGELI"))
            .contains(QStringLiteral(" ;3 - LUIS ha eliminado la línea en la FS: 100001 el art: AGUA Total: 6,00")));

    // The last of several: the new last line is selected; not printed: no slip;
    // removed by the line entry itself: no operation-log row.
    ticket.RegistrarBorrados = false;
    ticket.eliminar_articulo(2);
    ticket.RegistrarBorrados = true;
    EXPECT_EQ(referencias(), QStringList { QStringLiteral("CAFE") });
    EXPECT_EQ(ticket.gridArticulos.Row, 1);
    EXPECT_EQ(anulaciones_por_imprimir().size(), 1);
    EXPECT_EQ(log_usuarios().size(), 1);
    EXPECT_EQ(fichero_log(QStringLiteral("LOGELI")).count(QStringLiteral("ha eliminado")), 2);

    // The only line: its row is blanked and kept; the charge button goes off.
    ticket.eliminar_articulo(0);
    EXPECT_EQ(ticket.gridArticulos.Rows(), 2);
    EXPECT_TRUE(ticket.gridArticulos.filaVacia(1) || ticket.gridArticulos.TextMatrix(1, 1).isEmpty());
    EXPECT_FALSE(ticket.btnTerminarHabilitado);
    EXPECT_EQ(ticket.etiImportes[8], QStringLiteral("0,00"));
    // Deleting the blank row again logs nothing.
    ticket.eliminar_articulo(0);
    EXPECT_EQ(log_usuarios().size(), 2);
    EXPECT_EQ(fichero_log(QStringLiteral("LOGELI")).count(QStringLiteral("ha eliminado")), 3);
}

// The operation log is kept in the main currency (its viewer adds its rows
// up in it): the figures of a line of a ticket of the other currency enter it
// converted once, each from what the line shows.
TEST_F(TicketEdicion, ElLogDeOperacionesGuardaLaMonedaPrincipal)
{
    estado().RelacionMonedas = 166.386;
    estado().DecimalesPesetas = 0;
    ticket.MonedaTicket = 1;
    ajuste(QStringLiteral("NoEliminarLineas"), QStringLiteral("No"));
    // 575 -> 400 pesetas on 4: 3,46, 2,40 and 700 pesetas, 4,21.
    lineas({ { "CAFE", "CAFE", "4", "575" } });
    selecciona(1);
    ticket.etiNumero = QStringLiteral("400");
    ticket.btnArtPrecio_Click();
    // 3 of 110 pesetas down to 1: 0,66 and 220 pesetas, 1,32.
    lineas({ { "CAFE", "CAFE", "3", "110", "Si", "3" } });
    selecciona(1);
    ticket.PermisoCambiarCantidad = true;
    ticket.etiNumero = QStringLiteral("1");
    ticket.btnArtCantidad_Click();
    // 3 of 200 pesetas deleted: 1,20 and 600 pesetas, 3,61.
    lineas({ { "CAFE", "CAFE", "1", "100" }, { "AGUA", "AGUA", "3", "200", "Si", "3" } });
    selecciona(2);
    ticket.eliminar_articulo(0);
    EXPECT_EQ(log_usuarios(),
        (QStringList { "4|3|100001|CAFE|CAFE|4|3.46|2.4|4.21", "3|3|100001|CAFE|CAFE|2|0.66|0.66|1.32",
            "2|3|100001|AGUA|AGUA|3|1.2|3.61|3.61" }));
}

TEST_F(TicketEdicion, NotasDescripcionYDetalle)
{
    ticket.NotasTicket = QStringLiteral("SIN SAL");
    dialogos.textos.push_back(QString());
    ticket.editar_notas_ticket();
    EXPECT_EQ(ticket.NotasTicket, QString());
    EXPECT_EQ(dialogos.pedidos.last(), QStringLiteral("teclado SIN SAL 1"));
    ticket.NotasTicket = QStringLiteral("SIN SAL");
    ticket.editar_notas_ticket(); // cancelled
    EXPECT_EQ(ticket.NotasTicket, QStringLiteral("SIN SAL"));

    lineas(
        { { "CAFE", "CAFE", "1,00", "1,00" }, { "AGUA", "AGUA", "1,00", "1,00" }, { "BOCA", "BOCA", "1,00", "1,00" } });
    selecciona(2);
    dialogos.textos.push_back(QString(70, u'N'));
    ticket.cambiar_descripcion_linea();
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(2, 1), QString(60, u'N'));
    EXPECT_EQ(ticket.gridArticulos.Row, 3);
    EXPECT_EQ(dialogos.pedidos.last(), QStringLiteral("teclado AGUA 0"));

    // A waiter without the right changes nothing, and is told.
    fila(QStringLiteral("Camareros"), { { "Codigo", 3 }, { "Nombre", "LUIS" }, { "CambiarDescripcion", false } });
    ticket.comCamarero_Click();
    selecciona(1);
    dialogos.textos.push_back(QStringLiteral("OTRA"));
    ticket.cambiar_descripcion_linea();
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 1), QStringLiteral("CAFE"));
    EXPECT_EQ(mensajes(), QStringList { "El camarero LUIS no tiene permiso para cambiar la descripción de una línea." });
    base->execute(QStringLiteral("UPDATE [Camareros] SET [CambiarDescripcion] = True"));
    ticket.comCamarero_Click();
    entorno.windows().clear();

    selecciona(1);
    ticket.gridArticulos.setTextMatrix(1, 4, QStringLiteral("POCO HECHO"));
    dialogos.detalles.push_back(std::pair { QString(), QString(30, u'D') });
    ticket.elegir_detalle_linea();
    EXPECT_EQ(dialogos.pedidos.last(), QStringLiteral("detalle Detalles Codigo Detalle POCO HECHO"));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 4), QString(25, u'D'));
    EXPECT_EQ(ticket.gridArticulos.Row, 3);
    EXPECT_EQ(ticket.gridArticulos.ColSel, pos::col_ticket::Total - 1); // the last column

    // No line with an article: the message, nothing opened.
    ticket.comCamarero = QStringLiteral("4 - ANA");
    ticket.gridArticulos.setTextMatrix(3, 0, QString());
    const qsizetype abiertos = dialogos.pedidos.size();
    ticket.elegir_detalle_linea();
    ticket.cambiar_descripcion_linea();
    EXPECT_EQ(dialogos.pedidos.size(), abiertos);
    EXPECT_EQ(mensajes(), QStringList(2, QStringLiteral("Tiens que seleccionar una línea con articulo.")));
}

TEST_F(TicketEdicion, NivelDePrecio)
{
    for (int nivel : { 0, 1, 2, 3, 4, 9, 10 }) {
        ticket.NivelPrecio = int16_t(nivel);
        ticket.muestra_nivel_precios();
        const QString esperado = nivel == 2 ? QStringLiteral("PVP Mesa")
            : nivel == 3                    ? QStringLiteral("PVP Terraza")
            : nivel >= 4 && nivel <= 9      ? QStringLiteral("  Precio %1").arg(nivel)
                                            : QStringLiteral("PVP Barra");
        EXPECT_EQ(ticket.btnPreciosCaption, esperado) << nivel;
    }
    ajuste(QStringLiteral("NoAcumularCantidades"), QStringLiteral("Si"));
    ticket.PanelTicket[6] = QStringLiteral("Cliente: 12"); // tariff 3
    ticket.pulsar_articulo(QStringLiteral("AGUA"));
    dialogos.niveles.push_back(1);
    ticket.elegir_nivel_precio();
    EXPECT_TRUE(ticket.NivelPrecioFijado);
    EXPECT_EQ(ticket.btnPreciosCaption, QStringLiteral("PVP Barra"));
    EXPECT_EQ(ticket.etiImportes[20], QStringLiteral("PVP Barra"));
    ticket.pulsar_articulo(QStringLiteral("AGUA"));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(1, 6), QStringLiteral("2,42"));
    EXPECT_EQ(ticket.gridArticulos.TextMatrix(2, 6), QStringLiteral("1,21"));

    // A waiter without the tariff right gets no picker.
    fila(QStringLiteral("Camareros"), { { "Codigo", 3 }, { "Nombre", "LUIS" }, { "BlocTarifa", false } });
    ticket.comCamarero_Click();
    const qsizetype abiertos = dialogos.pedidos.size();
    ticket.elegir_nivel_precio();
    EXPECT_EQ(dialogos.pedidos.size(), abiertos);
}

TEST_F(TicketEdicion, LecturaDeLaBalanzaYCambioDelTicket)
{
    ticket.Timer2 = true;
    balanza.lecturas = { QStringLiteral("0,350"), QString(), std::nullopt };
    ticket.Timer2_Timer();
    EXPECT_EQ(ticket.etiNumero, QStringLiteral("0,350"));
    EXPECT_TRUE(ticket.Timer2);
    ticket.Timer2_Timer();
    EXPECT_EQ(ticket.etiNumero, QStringLiteral("0,350"));
    ticket.Timer2_Timer();
    EXPECT_EQ(ticket.etiNumero, QString());
    EXPECT_FALSE(ticket.Timer2);
    EXPECT_EQ(mensajes(), QStringList { QStringLiteral("No Se ha podido conectar con la bascula") });

    ticket.TicketNuevo = true;
    ticket.txtEdit_Change(QStringLiteral("1"));
    EXPECT_FALSE(ticket.TicketModificado);
    EXPECT_TRUE(ticket.bdCampo0Habilitado);
    ticket.TicketNuevo = false;
    ticket.txtEdit_Change(QStringLiteral("12"));
    EXPECT_TRUE(ticket.TicketModificado);
    EXPECT_FALSE(ticket.bdCampo0Habilitado);
    EXPECT_TRUE(ticket.btnTerminarHabilitado);
    EXPECT_TRUE(ticket.btnCancelarHabilitado);
}

TEST_F(TicketEdicion, EstadoAlDejarElTicket)
{
    // Without lines the empty ticket is never stored.
    ticket.TicketNuevo = ticket.TicketModificado = true;
    ticket.muestra_estado_aplazado();
    EXPECT_FALSE(ticket.TicketNuevo);
    EXPECT_FALSE(ticket.TicketModificado);
    EXPECT_EQ(ticket.PanelTicket[4], QStringLiteral("Abierto"));

    // A line with only a description counts.
    lineas({ { "", "NOTA", "", "" }, { "CAFE", "CAFE", "1,00", "1,10" } });
    ticket.pon_celda(1, 4);
    ticket.TicketNuevo = true;
    ticket.muestra_estado_aplazado();
    // A later save stores it parked; until then the screen tells what the
    // file holds: nothing.
    EXPECT_TRUE(ticket.guarda_aplazado());
    EXPECT_EQ(ticket.PanelTicket[4], QStringLiteral("Abierto"));
    EXPECT_TRUE(ticket.TicketNuevo);
    EXPECT_EQ(ticket.gridArticulos.Row, 1);
    EXPECT_EQ(ticket.gridArticulos.Col, 4);
    EXPECT_EQ(ticket.gridArticulos.ColSel, pos::col_ticket::Total - 1); // the last column
}
