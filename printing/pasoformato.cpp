#include "printing/pasoformato.h"

#include "printing/ticketformato.h"

#include "core/consultas.h"
#include "core/referencias.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/sistema.h"
#include "devices/destino.h"
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "devices/recibopagina.h"
#include "devices/salidatickets.h"
#include "documents/documentos.h"
#include "documents/totales.h"
#include "platform/context.h"
#include "platform/currency.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "printing/camposformato.h"
#include "printing/cocina.h"
#include "printing/lineasticket.h"
#include "printing/paginaformato.h"

#include <QHash>
#include <cmath>
#include <memory>

namespace vq::impresion {

namespace {
    QString ajuste_motor(const QString& clave) { return settings().get(QStringLiteral("OpcionesTPV"), clave); }

    struct ImpresionEnCurso {
        bool activa = false;
    };

    // Marks the printout as running for its whole life.
    class TurnoImpresion {
    public:
        TurnoImpresion()
            : m_estado(context().part<ImpresionEnCurso>())
        {
            m_concedido = !m_estado.activa;
            m_estado.activa = true;
        }
        ~TurnoImpresion()
        {
            if (m_concedido)
                m_estado.activa = false;
        }
        bool concedido() const { return m_concedido; }

    private:
        ImpresionEnCurso& m_estado;
        bool m_concedido = false;
    };

    const QStringList& tipos_documento()
    {
        static const QStringList t { QStringLiteral("Presupuestos de Venta"), QStringLiteral("Facturas ProForma"),
            QStringLiteral("Pedidos de Clientes"), QStringLiteral("Albaranes de Venta"), documentos::kTickets,
            QStringLiteral("Facturas de Venta"), QStringLiteral("Notas de Venta"),
            QStringLiteral("Pedidos a Proveedores"), QStringLiteral("Albaranes de Compra"),
            QStringLiteral("Facturas de Compra"), QStringLiteral("Notas de Compra"),
            QStringLiteral("Facturas Rectificativas de Venta"), QStringLiteral("Facturas Rectificativas de Compra") };
        return t;
    }

    // The header table of a format's kind: "Cabecera " and a document kind,
    // else the single-record table the kind names.
    QString tabla_cabecera(const QString& fichero)
    {
        return tipos_documento().contains(fichero) ? QStringLiteral("Cabecera ") + fichero : fichero;
    }

    // The document's header sought on the first index of its table; none
    // when the kind names no table of the company file.
    std::unique_ptr<db::Recordset> busca_cabecera(const QString& tabla, int32_t numero)
    {
        if (tabla.isEmpty() || !estado().BaseDatosEmpresa->tableExists(tabla))
            return nullptr;
        auto rs = estado().BaseDatosEmpresa->openRecordset(tabla, db::RecordsetType::Table);
        rs->seek(QStringLiteral("="), numero);
        if (rs->noMatch())
            return nullptr;
        return rs;
    }

    std::unique_ptr<db::Recordset> abre_empresa()
    {
        return estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM [Datos Empresa]"), db::RecordsetType::Snapshot);
    }

    std::unique_ptr<db::Recordset> abre_formato(int32_t codigo)
    {
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM [Formatos Impresion Documentos] WHERE [Codigo] = ?"),
            db::RecordsetType::Snapshot, db::Params { codigo });
        if (rs->eof())
            return nullptr;
        return rs;
    }

    std::unique_ptr<db::Recordset> abre_elementos(int32_t codigo, const QString& ubicacion)
    {
        return estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM [Campos Impresion Documentos] WHERE [Codigo] = ? AND [Ubicacion] = ? "
                           "ORDER BY [Linea]"),
            db::RecordsetType::Snapshot, db::Params { codigo, ubicacion });
    }

    QString texto(const db::Recordset& rs, const QString& campo)
    {
        return rs.hasField(campo) ? formatea_valor(rs.value(campo)) : QString();
    }
    bool si(const db::Recordset& rs, const QString& campo) { return rs.hasField(campo) && rs.value(campo).toBool(); }
    double cm(const db::Recordset& rs, const QString& campo)
    {
        return rs.hasField(campo) ? rs.value(campo).toDouble() : 0.0;
    }

} // namespace

ElementoLinea elemento_de(const db::Recordset& e)
{
    ElementoLinea l;
    l.vertical = e.value(QStringLiteral("Vertical")).toDouble();
    l.horizontal = e.value(QStringLiteral("Horizontal")).toDouble();
    l.alineacion = texto(e, QStringLiteral("Alineacion"));
    l.fuente = texto(e, QStringLiteral("Fuente"));
    l.tamaño = e.value(QStringLiteral("Tamaño")).toDouble();
    l.negrita = si(e, QStringLiteral("Negrita"));
    l.cursiva = si(e, QStringLiteral("Cursiva"));
    l.subrayado = si(e, QStringLiteral("Subrayado"));
    l.color = texto(e, QStringLiteral("Color"));
    return l;
}

namespace {
    // Whose connection and control-code switch an emission reads.
    struct Conexion {
        QString texto, codigos;
        static Conexion de(int n, bool propia)
        {
            const ClavesImpresoraTicket c = ClavesImpresoraTicket::de(propia ? n : 1);
            Conexion r { ajuste_motor(c.conexion), ajuste_motor(c.codigos_control) };
            // The codes only where the destination takes them raw (not a
            // page printer's queue).
            if (r.codigos == u"Si" && !r.texto.isEmpty() && !destino_de(n, r.texto, r.codigos).codigos)
                r.codigos = QStringLiteral("No");
            return r;
        }
    };

    // A section (header or footer) composed in its line buffer.
    BufferLineasTicket compone_seccion(int32_t codigo, const QString& ubicacion, const db::Recordset& formato,
        const db::Recordset* cabecera, bool cabecera_encontrada, int32_t numero, ContextoFormato& contexto,
        const RegistroFormato& empresa = {})
    {
        BufferLineasTicket b(dime_ultima_linea_formato(codigo, ubicacion));
        auto items = abre_elementos(codigo, ubicacion);
        const RegistroFormato cab = cabecera && !cabecera->eof() ? RegistroFormato(cabecera) : RegistroFormato();
        for (; !items->eof(); items->moveNext()) {
            bool memo = false;
            const QString t = dime_valor_campo_formato(RegistroFormato(formato), RegistroFormato(*items), cab, {},
                empresa, numero, memo, cabecera_encontrada, &contexto);
            b.coloca(elemento_de(*items), t);
        }
        return b;
    }

    // The footer's lines with the paper cut and the end of data, the only
    // place the cut is sent.
    bool emite_pie(BufferLineasTicket& b, int n, const Conexion& con, bool sin_corte)
    {
        const ClavesImpresoraTicket c = ClavesImpresoraTicket::de(n);
        const SecuenciasLinea s = SecuenciasLinea::de(c);
        const int ultima = std::min(b.ultima(), b.lineas());
        const FormaEmision forma = elige_forma_emision(n, con.texto, con.codigos);
        if (forma == FormaEmision::Objeto) // the printer object prints no control sequence
            return emite_buffer(b, n, con.texto, con.codigos);
        const int retardo = retardo_puerto_impresion();
        PintorBytes pintor = abre_pintor_bytes(forma, c);
        // A plain port file has no start and end of data; a device has.
        const bool marco = forma != FormaEmision::Fichero || pintor.lento();
        if (marco)
            pintor.secuencia(dime_codigos_control(c.inicio));
        for (int i = 1; i <= ultima; ++i) {
            pintor.linea(b.linea(i), s);
            b.linea(i).texto.clear();
            pintor.pausa(retardo);
        }
        if (!sin_corte)
            pintor.secuencia(dime_codigos_control(c.corte), true);
        if (marco)
            pintor.secuencia(dime_codigos_control(c.fin));
        return pintor.termina();
    }

    using Motor = MotorImpresion;

    // Places an item into the detail line: column H counts the characters
    // before a left-aligned text; a right-aligned one ends on column H.
    void coloca_detalle(QString& linea, QList<TramoLinea>& tramos, const QString& texto_item, int h, bool derecha)
    {
        if (derecha) {
            coloca_derecha_linea(linea, tramos, texto_item, h);
            return;
        }
        const QString& t = texto_item;
        const int l = int(linea.size());
        int pad = h - l - int(t.size());
        if (linea.isEmpty()) {
            linea = QString(std::max(pad, 0), u' ') + t;
        } else if (l <= h) {
            linea += (pad >= 0 ? QString() : QStringLiteral(" ")) + QString(h - l, u' ') + t;
        } else {
            return;
        }
        anota_tramo_linea(tramos, linea, t, false);
    }

} // namespace

void anota_tramo_linea(QList<TramoLinea>& tramos, const QString& linea, const QString& texto, bool derecha)
{
    if (texto.isEmpty())
        return;
    tramos.append({ int(linea.size() - texto.size()), int(texto.size()), derecha });
}

void coloca_derecha_linea(QString& linea, QList<TramoLinea>& tramos, const QString& texto, int c)
{
    if (texto.isEmpty()) {
        // Its blanks still count on an empty text.
        if (c > linea.size())
            linea += QString(c - linea.size(), u' ');
        return;
    }
    const int largo = int(texto.size());
    const int inicio = std::max(c - largo, 0);
    // Room as it stands: an empty line, a line ending before the blank, or
    // on a blank of its own.
    const int l = int(linea.size());
    const bool cabe = l == 0 || l < inicio || (l == inicio && linea.back().isSpace());
    if (!cabe) {
        // The items give way, nearest first, so that the line ends before
        // the blank at inicio - 1.
        QList<TramoLinea> nuevos = tramos;
        int limite = inicio - 1;
        bool hay_sitio = true;
        for (qsizetype i = nuevos.size() - 1; i >= 0; --i) {
            TramoLinea& t = nuevos[i];
            if (t.inicio + t.largo <= limite)
                break;
            if (t.derecha) {
                t.inicio = limite - t.largo;
                if (t.inicio < 0) {
                    hay_sitio = false;
                    break;
                }
                limite = t.inicio - 1;
            } else {
                t.largo = std::max(0, limite - t.inicio);
                if (t.largo > 0)
                    break;
            }
        }
        if (hay_sitio && limite >= 0) {
            QString rehecha;
            QList<TramoLinea> quedan;
            for (qsizetype i = 0; i < nuevos.size(); ++i) {
                const TramoLinea& t = nuevos[i];
                if (t.largo == 0)
                    continue;
                if (rehecha.size() < t.inicio)
                    rehecha += QString(t.inicio - rehecha.size(), u' ');
                rehecha += linea.mid(tramos[i].inicio, t.largo);
                quedan.append(t);
            }
            linea = rehecha;
            tramos = quedan;
        } else {
            // No room before the column: the figure follows the line whole.
            linea += u' ' + texto;
            anota_tramo_linea(tramos, linea, texto, true);
            return;
        }
    }
    if (linea.size() < inicio)
        linea += QString(inicio - linea.size(), u' ');
    linea += texto;
    anota_tramo_linea(tramos, linea, texto, true);
}

// The document engine's placement: C the item's column, L the line's
// length. A right-aligned text ends on C by the one rule of figures; a
// column the line already reached leaves a left one out; the first text of
// a line ends on C; a later left text starts on C. A left text that does
// not fit before its column is left out whole.
void coloca_texto_linea(QString& linea, QList<TramoLinea>& tramos, const QString& texto_item, int c, bool derecha)
{
    if (derecha) {
        coloca_derecha_linea(linea, tramos, texto_item, c);
        return;
    }
    const QString& t = texto_item;
    const int l = int(linea.size());
    if (l >= c)
        return;
    const int blancos = linea.isEmpty() ? c - l - int(t.size()) : c - l - 1;
    if (blancos < 0)
        return;
    linea += QString(blancos, u' ') + t;
    anota_tramo_linea(tramos, linea, t, false);
}

namespace {
    // A detail line as a page printer draws it: in the font of the line's
    // last item.
    LineaTicket linea_en_pagina(const QString& linea, const ElementoLinea& ultimo)
    {
        LineaTicket l;
        l.texto = linea;
        l.fuente = ultimo.fuente;
        l.tamaño = int(std::nearbyint(ultimo.tamaño));
        l.negrita = ultimo.negrita;
        l.cursiva = ultimo.cursiva;
        l.subrayado = ultimo.subrayado;
        return l;
    }

    // One detail line to printer n; false when the printer did not take it.
    bool emite_detalle(const QString& linea, const ElementoLinea& ultimo, int n, const Conexion& con)
    {
        const ClavesImpresoraTicket c = ClavesImpresoraTicket::de(n);
        const FormaEmision forma = elige_forma_emision(n, con.texto, con.codigos);
        if (forma == FormaEmision::Objeto) {
            dibuja_recibo(objeto_impresora(), { linea_en_pagina(linea, ultimo) });
            return true;
        }
        LineaTicket l;
        l.texto = linea;
        l.tamaño = ultimo.tamaño > 10 ? 11 : 8;
        SecuenciasLinea grande;
        grande.activa_grande = dime_codigos_control(c.activa_grande);
        grande.quita_grande = dime_codigos_control(c.quita_grande);
        PintorBytes pintor = abre_pintor_bytes(forma, c);
        // A slow device waits before each detail line and after it.
        pintor.pausa(100);
        const bool marco = forma == FormaEmision::Serie || (forma == FormaEmision::Fichero && pintor.lento());
        if (marco)
            pintor.secuencia(dime_codigos_control(c.inicio));
        pintor.linea(l, grande);
        pintor.pausa(retardo_puerto_impresion());
        if (marco)
            pintor.secuencia(dime_codigos_control(c.fin));
        return pintor.termina();
    }

    // A Windows connection names its printer from the 12th character on
    // (impresora_de_conexion, with printer 1's unique name when set); none:
    // the current one stays.
    void elige_impresora_conexion(const QString& buscado, const QString& nombre_unico)
    {
        if (const QString p = impresora_de_conexion(buscado, nombre_unico); !p.isEmpty())
            selecciona_impresora(p);
    }

    // True when a section's output goes through a Windows printer, the only
    // way a picture of the format reaches paper: a page-laid format, or a
    // connection text (a Windows one, or one too short to be anything else).
    // Without a connection the printer is on its port.
    bool salida_por_windows(bool ticket, int n, bool propia)
    {
        if (!ticket)
            return true;
        const Conexion con = Conexion::de(n, propia);
        // A raw queue takes no picture: it would be a page job of its own.
        if (!con.texto.isEmpty() && con.codigos == u"Si")
            return false;
        if (con.texto.size() > 9)
            return con.texto.startsWith(QStringLiteral("[Windows]"));
        return !con.texto.isEmpty();
    }

    // What the items of a page-laid section read besides themselves.
    struct RegistrosPagina {
        RegistroFormato formato, cabecera, linea, empresa;
        int32_t numero = 0;
        bool encontrada = false;
        ContextoFormato* contexto = nullptr;
    };

    // One item drawn at (x, y) in its font: the resolver's text, unless the
    // resolver printed a memo column itself.
    void dibuja_elemento(const db::Recordset& item, double x, double y, const RegistrosPagina& r)
    {
        ObjetoImpresora& p = objeto_impresora();
        const ElementoLinea e = elemento_de(item);
        p.CurrentX = x;
        p.CurrentY = y;
        pon_fuente_pagina(p, e);
        bool memo = false;
        std::vector<DibujoFormato> dibujos;
        QString t = dime_valor_campo_formato(r.formato, RegistroFormato(item), r.cabecera, r.linea, r.empresa,
            r.numero, memo, r.encontrada, r.contexto, &dibujos);
        pinta_dibujos_formato(p, dibujos);
        if (memo)
            return;
        imprime_en_pagina(p, t, e.alineacion == u"Derecha");
    }

    // The rows of the detail on a page and the page break.
    struct PaginaDetalle {
        double alto = 0, alto_pie = 0, alto_cabecera = 0;
        int fila = 1;
        int32_t formato = 0, numero = 0;
        bool propia = false;
        // False once a page's header did not reach the printer whole.
        bool ok = true;

        double y(double tamaño) const { return y_fila_pagina(alto_cabecera, fila, tamaño); }
        // After each row: past the footer zone, the page ends with its
        // notice and the next one starts with the header again.
        void tras_fila()
        {
            if (objeto_impresora().CurrentY > alto - alto_pie)
                salta();
            else
                ++fila;
        }
        // Whether a row drawn now at that height would end the page after it.
        bool ultima_fila(double tamaño) const { return y(tamaño) + objeto_impresora().alto_linea() > alto - alto_pie; }
        void salta()
        {
            ObjetoImpresora& p = objeto_impresora();
            p.CurrentY += 2;
            p.CurrentX = p.ScaleWidth() - 8;
            p.imprime(QStringLiteral("Continua en la siguiente pagina ...."));
            ++estado().NumeroPagina;
            fila = 1;
            p.nueva_pagina();
            ok = imprime_cabecera_formato(formato, numero, propia, false) && ok;
        }
    };

} // namespace

AlbaranReferido::AlbaranReferido(const QVariant& articulo, const QString& tipo, int moneda_documento)
    : nota(documentos::numero_albaran_referido(formatea_valor(articulo)))
    , clase(documentos::tipo_albaran_referido(tipo))
    , moneda(moneda_documento)
{
    cabecera = estado().BaseDatosEmpresa->openRecordset(
        QStringLiteral("SELECT * FROM [Cabecera ") + clase + QStringLiteral("] WHERE [Numero] = ?"),
        db::RecordsetType::Snapshot, db::Params { nota });
    if (cabecera->eof())
        cabecera.reset();
    else
        titulo = QStringLiteral("Albarán nº ") + formatea_valor(nota) + QStringLiteral(" del ")
            + formatea_valor(cabecera->value(QStringLiteral("Fecha")));
}

AlbaranReferido::~AlbaranReferido() = default;

std::unique_ptr<db::Recordset> AlbaranReferido::lineas() const
{
    return estado().BaseDatosEmpresa->openRecordset(
        QStringLiteral("SELECT * FROM [Lineas ") + clase + QStringLiteral("] WHERE [Numero] = ? ORDER BY [Linea]"),
        db::RecordsetType::Snapshot, db::Params { nota });
}

int moneda_de(const RegistroFormato& cabecera)
{
    const QString columna = QStringLiteral("Moneda");
    if (!cabecera.hay() || !cabecera.tiene(columna))
        return 0;
    const QVariant v = cabecera.valor(columna);
    return db::isNull(v) ? 0 : int(db::toLong(v));
}

namespace {
    // The current row of a recordset as values.
    QVariantMap valores_fila(const db::Recordset& rs, QStringList& memos)
    {
        QVariantMap r;
        memos.clear();
        for (int i = 0; i < rs.fieldCount(); ++i) {
            r.insert(rs.fieldName(i), rs.value(i));
            if (rs.fieldType(i) == db::FieldType::Memo)
                memos << rs.fieldName(i);
        }
        return r;
    }

    void pon_valor(QVariantMap& fila, const QString& campo, const QVariant& v)
    {
        for (auto it = fila.begin(); it != fila.end(); ++it)
            if (it.key().compare(campo, Qt::CaseInsensitive) == 0) {
                it.value() = v;
                return;
            }
        fila.insert(campo, v);
    }
} // namespace

AlbaranReferido::Filas AlbaranReferido::filas(int largo) const
{
    Filas r;
    if (!cabecera)
        return r;
    QStringList memos;
    QVariantMap cab = valores_fila(*cabecera, memos);
    const QStringList memos_cabecera = memos;
    std::vector<QVariantMap> lineas_nota;
    QStringList memos_lineas;
    documentos::DocumentoEntrada nota_entrada;
    nota_entrada.tipo = clase;
    nota_entrada.cabecera.numero = nota;
    nota_entrada.cabecera.moneda = int(db::toLong(cabecera->value(QStringLiteral("Moneda"))));
    for (auto ls = lineas(); !ls->eof(); ls->moveNext()) {
        lineas_nota.push_back(valores_fila(*ls, memos_lineas));
        const auto numero = [&](const char* c) { return db::toDouble(ls->value(QString::fromLatin1(c))); };
        const QVariant articulo = ls->value(QStringLiteral("Articulo"));
        nota_entrada.lineas.push_back({ db::isNull(articulo) ? QString() : db::toText(articulo), numero("Cantidad"),
            numero("Precio"), numero("Descuento"), numero("IVA"), ls->hasField(QStringLiteral("RE")) ? numero("RE") : 0.0 });
    }
    const documentos::ReglasRedondeo reglas = documentos::reglas_empresa();
    const documentos::LineasNotaEnDocumento en
        = moneda == 0 ? documentos::LineasNotaEnDocumento {}
                      : documentos::lineas_nota_en_documento(nota_entrada, moneda, reglas);
    if (en.convertida && en.precios.size() == lineas_nota.size()) {
        pon_valor(cab, QStringLiteral("Moneda"), moneda);
        for (size_t i = 0; i < lineas_nota.size(); ++i) {
            QVariantMap& l = lineas_nota[i];
            pon_valor(l, QStringLiteral("Precio"), QVariant::fromValue(en.precios[i]));
            for (auto it = l.begin(); it != l.end(); ++it)
                if (it.key().compare(u"Coste", Qt::CaseInsensitive) == 0 && !db::isNull(it.value()))
                    it.value() = QVariant::fromValue(documentos::convierte_entre(
                        db::toCurrency(it.value()), nota_entrada.cabecera.moneda, moneda, 4, reglas));
        }
        for (const documentos::AjusteLineasNota& a : en.ajustes) {
            // A line of the note's columns, only its own figures set.
            QVariantMap l;
            for (auto it = lineas_nota.back().cbegin(); it != lineas_nota.back().cend(); ++it)
                l.insert(it.key(), QVariant());
            pon_valor(l, QStringLiteral("Numero"), nota);
            pon_valor(l, QStringLiteral("Articulo"), QString());
            pon_valor(l, QStringLiteral("Descripcion"),
                largo > 0 ? documentos::kRedondeoCambioMoneda.left(largo) : documentos::kRedondeoCambioMoneda);
            pon_valor(l, QStringLiteral("Cantidad"), 1.0);
            pon_valor(l, QStringLiteral("Precio"), QVariant::fromValue(a.importe));
            pon_valor(l, QStringLiteral("Descuento"), 0.0);
            pon_valor(l, QStringLiteral("Coste"), 0.0);
            pon_valor(l, QStringLiteral("IVA"), a.iva);
            pon_valor(l, QStringLiteral("RE"), a.re);
            lineas_nota.push_back(std::move(l));
        }
    }
    r.cabecera = RegistroFormato::de_valores(cab, memos_cabecera);
    for (const QVariantMap& l : lineas_nota)
        r.lineas.push_back(RegistroFormato::de_valores(l, memos_lineas));
    return r;
}

QString AlbaranReferido::resumen(const db::Recordset& item) const
{
    return resumen(texto(item, QStringLiteral("Campo")), item.value(QStringLiteral("Texto")));
}

QString AlbaranReferido::resumen(const QString& campo, const QVariant& texto) const
{
    if (campo == u"Texto Fijo")
        return formatea_valor(texto);
    if (campo == u"Descripcion")
        return titulo;
    if (campo == u"Importe") {
        const documentos::TotalesDocumento t = documentos::calcula_documento(nota, clase);
        documentos::publica_desglose(t.desglose);
        return documentos::texto_total_nota(t, moneda);
    }
    return {};
}

namespace {
    // A detail line of a receipt: its text and the item that sets its font.
    struct LineaDetalle {
        QString texto;
        ElementoLinea ultimo;
    };

    // A delivery-note group on a receipt format: the summary line, or with
    // the format's Detalle the heading on a line of its own and the note's
    // lines, each a receipt line as the document's lines are.
    QList<LineaDetalle> lineas_albaran_ticket(const AlbaranReferido& a, const db::Recordset& formato,
        db::Recordset& items, Motor motor, const RegistrosPagina& base)
    {
        QList<LineaDetalle> r;
        if (!a.cabecera)
            return r;
        QList<TramoLinea> tramos;
        auto coloca = [motor, &tramos](QString& linea, const QString& t, const ElementoLinea& e) {
            if (motor == Motor::Documento)
                coloca_texto_linea(linea, tramos, t, int(std::lround(e.horizontal)), e.alineacion == u"Derecha");
            else
                coloca_detalle(linea, tramos, t, int(std::lround(e.horizontal)), e.alineacion == u"Derecha");
        };
        QString linea;
        ElementoLinea ultimo;
        if (!si(formato, QStringLiteral("Detalle"))) {
            for (items.moveFirst(); !items.eof(); items.moveNext()) {
                ultimo = elemento_de(items);
                coloca(linea, a.resumen(items), ultimo);
            }
            r << LineaDetalle { linea, ultimo };
            return r;
        }
        // The format's description length, 16 when it gives none.
        const QString columna_largo = QStringLiteral("Longitud Descripcion");
        const int32_t largo
            = formato.hasField(columna_largo) ? texto_a_long(formatea_valor(formato.value(columna_largo))) : 0;
        const AlbaranReferido::Filas filas = a.filas(largo == 0 ? 16 : std::max(largo, 0));
        if (filas.lineas.empty())
            return r;
        for (items.moveFirst(); !items.eof(); items.moveNext()) {
            ultimo = elemento_de(items);
            if (texto(items, QStringLiteral("Campo")) == u"Descripcion")
                coloca(linea, a.titulo, ultimo);
        }
        r << LineaDetalle { linea, ultimo };
        // The document engine prints a note's lines with the values a page
        // gives them; the till as its receipt's own lines.
        ContextoFormato contexto = *base.contexto;
        contexto.seccion = SeccionCampos::Detalle;
        contexto.linea_incluida = motor == Motor::Documento;
        contexto.cantidad_pendiente.reset();
        RegistrosPagina reg = base;
        reg.cabecera = filas.cabecera;
        reg.contexto = &contexto;
        for (const RegistroFormato& fila : filas.lineas) {
            reg.linea = fila;
            linea.clear();
            tramos.clear();
            for (items.moveFirst(); !items.eof(); items.moveNext()) {
                ultimo = elemento_de(items);
                bool memo = false;
                const QString t = dime_valor_campo_formato(reg.formato, RegistroFormato(items), reg.cabecera,
                    reg.linea, {}, reg.numero, memo, false, reg.contexto);
                coloca(linea, t, ultimo);
            }
            r << LineaDetalle { linea, ultimo };
        }
        return r;
    }

    bool imprime_albaran_ticket(const AlbaranReferido& a, const db::Recordset& formato, db::Recordset& items,
        int n, const Conexion& con, Motor motor, const RegistrosPagina& base)
    {
        bool ok = true;
        for (const LineaDetalle& l : lineas_albaran_ticket(a, formato, items, motor, base))
            ok = emite_detalle(l.texto, l.ultimo, n, con) && ok;
        return ok;
    }

    // A document line on a receipt format through the document engine: each
    // item's text from the receipt's own rules (the pending quantity when
    // given), placed by the engine's rule.
    LineaDetalle detalle_documento(db::Recordset& items, const RegistrosPagina& regs, const db::Recordset& l,
        std::optional<double> pendiente)
    {
        ContextoFormato receptor;
        receptor.vocabulario = Vocabulario::DocumentoRecibo;
        receptor.seccion = SeccionCampos::Detalle;
        receptor.cantidad_pendiente = pendiente;
        LineaDetalle r;
        QList<TramoLinea> tramos;
        for (items.moveFirst(); !items.eof(); items.moveNext()) {
            r.ultimo = elemento_de(items);
            bool memo = false;
            const QString t = dime_valor_campo_formato(regs.formato, RegistroFormato(items), regs.cabecera,
                RegistroFormato(l), {}, regs.numero, memo, false, &receptor);
            coloca_texto_linea(
                r.texto, tramos, t, int(std::lround(r.ultimo.horizontal)), r.ultimo.alineacion == u"Derecha");
        }
        return r;
    }

    // The lines of a document the engine prints, in their order; for a
    // ticket on its customer's copy, without the articles kept off it.
    std::unique_ptr<db::Recordset> abre_lineas(const QString& tipo, int32_t numero, bool impresora_propia)
    {
        if (tipo == documentos::kTickets && !impresora_propia) {
            const QString cond = QStringLiteral(
                " FROM [Lineas Tickets de Venta] LEFT JOIN Articulos ON [Lineas Tickets de Venta].Articulo = "
                "Articulos.Referencia WHERE [Lineas Tickets de Venta].Numero = ? AND "
                "(Articulos.noImpFinal = 0 OR Articulos.noImpFinal IS NULL)");
            const QString cols = QStringLiteral("[Lineas Tickets de Venta].Numero, [Lineas Tickets de Venta].Articulo, "
                                                "[Lineas Tickets de Venta].Descripcion, [Lineas Tickets de Venta].Coste, "
                                                "[Lineas Tickets de Venta].Talla, [Lineas Tickets de Venta].Color, "
                                                "[Lineas Tickets de Venta].Precio, [Lineas Tickets de Venta].Descuento, "
                                                "[Lineas Tickets de Venta].IVA, [Lineas Tickets de Venta].RE");
            const QString sql = ajuste_motor(QStringLiteral("ImprimirAgrupadoTicketFinal")) == u"Si"
                ? QStringLiteral("SELECT ") + cols + QStringLiteral(", Sum([Lineas Tickets de Venta].Cantidad) AS Cantidad")
                    + cond + QStringLiteral(" GROUP BY ") + cols
                : QStringLiteral("SELECT [Lineas Tickets de Venta].*") + cond
                    + QStringLiteral(" ORDER BY [Lineas Tickets de Venta].Linea");
            return estado().BaseDatosEmpresa->openRecordset(sql, db::RecordsetType::Snapshot, db::Params { numero });
        }
        return estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM [Lineas ") + tipo + QStringLiteral("] WHERE [Numero] = ? ORDER BY [Linea]"),
            db::RecordsetType::Snapshot, db::Params { numero });
    }

    // A line standing for a delivery note of an invoice or note: one summary
    // row, or with the format's Detalle the note's heading and its lines.
    // Always drawn on the page.
    void imprime_albaran(const AlbaranReferido& a, const db::Recordset& formato, db::Recordset& items,
        PaginaDetalle& pagina, const RegistrosPagina& base)
    {
        if (!a.cabecera)
            return;
        QString titulo = a.titulo;
        ObjetoImpresora& p = objeto_impresora();
        if (!si(formato, QStringLiteral("Detalle"))) {
            for (items.moveFirst(); !items.eof(); items.moveNext()) {
                const ElementoLinea e = elemento_de(items);
                p.CurrentX = e.horizontal;
                p.CurrentY = pagina.y(e.tamaño);
                pon_fuente_pagina(p, e);
                imprime_en_pagina(p, a.resumen(items), e.alineacion == u"Derecha");
            }
            pagina.tras_fila();
            return;
        }
        const AlbaranReferido::Filas filas = a.filas();
        if (filas.lineas.empty())
            return;
        if (!titulo.isEmpty()) {
            for (items.moveFirst(); !items.eof(); items.moveNext()) {
                if (texto(items, QStringLiteral("Campo")) != u"Descripcion")
                    continue;
                const ElementoLinea e = elemento_de(items);
                pon_fuente_pagina(p, e);
                p.FontBold = true;
                // The heading stays on the page of the note's first line: a
                // heading that would end its page starts the next one.
                if (pagina.fila > 1 && pagina.ultima_fila(e.tamaño))
                    pagina.salta();
                pon_fuente_pagina(p, e);
                p.FontBold = true;
                p.CurrentX = e.horizontal;
                p.CurrentY = pagina.y(e.tamaño);
                imprime_en_pagina(p, titulo, e.alineacion == u"Derecha");
                titulo.clear();
                pagina.tras_fila();
                break;
            }
        }
        RegistrosPagina r = base;
        r.cabecera = filas.cabecera;
        r.encontrada = false;
        for (const RegistroFormato& fila : filas.lineas) {
            r.linea = fila;
            for (items.moveFirst(); !items.eof(); items.moveNext()) {
                const ElementoLinea e = elemento_de(items);
                dibuja_elemento(items, e.horizontal, pagina.y(e.tamaño), r);
            }
            pagina.tras_fila();
        }
    }

    struct CabeceraFormatoInstalada {
        CabeceraFormato cabecera;
    };

    // Whether the header picture goes out: always on a page; on a receipt
    // format only to a printer driven through Windows by its connection
    // (without one the printer is on its port).
    bool imagen_cabecera(bool ticket, int n)
    {
        if (!ticket)
            return true;
        const Conexion con = Conexion::de(n, true);
        return con.texto.startsWith(QStringLiteral("[Windows]")) && con.codigos != u"Si";
    }
} // namespace

void instala_cabecera_formato(CabeceraFormato cabecera)
{
    context().part<CabeceraFormatoInstalada>().cabecera = std::move(cabecera);
}

bool imprime_cabecera_formato(int32_t formato, int32_t numero, bool segunda_impresora, bool indicador)
{
    const auto& c = context().part<CabeceraFormatoInstalada>().cabecera;
    if (c)
        return c(formato, numero, segunda_impresora, indicador);
    return imprime_cabecera_documento(formato, numero, segunda_impresora, indicador);
}

namespace {
    bool imprime_bloque_cabecera(int32_t formato, int32_t numero, bool segunda_impresora, bool solo_numero_fecha);

    // What the header block of the document engine resolves its items with.
    ContextoFormato contexto_cabecera_documento(bool ticket, const QString& fichero)
    {
        ContextoFormato contexto;
        contexto.vocabulario = ticket ? Vocabulario::DocumentoRecibo : Vocabulario::DocumentoPagina;
        contexto.tabla_lineas = tipos_documento().contains(fichero) ? QStringLiteral("Lineas ") + fichero : QString();
        return contexto;
    }
}

bool imprime_cabecera_documento(int32_t formato, int32_t numero, bool segunda_impresora, bool solo_numero_fecha)
{
    try {
        return imprime_bloque_cabecera(formato, numero, segunda_impresora, solo_numero_fecha);
    } catch (const VqError& e) {
        // With error trapping on, a printer that could not be reached ends
        // the header, and the caller is told.
        if (!estado().CapturaErrores)
            throw;
        if (ultimo_fallo_impresora().isEmpty())
            anota_fallo_impresora(e.descripcion());
        return false;
    }
}

namespace {
    bool imprime_bloque_cabecera(int32_t formato, int32_t numero, bool segunda_impresora, bool solo_numero_fecha)
    {
        auto f = abre_formato(formato);
        if (!f)
            return true;
        const int n = segunda_impresora ? 2 : 1;
        const bool ticket = si(*f, QStringLiteral("Ticket"));
        const QString fichero = texto(*f, QStringLiteral("Fichero"));
        auto cabecera = busca_cabecera(tabla_cabecera(fichero), numero);
        const bool encontrada = cabecera != nullptr;
        auto empresa = abre_empresa();
        const RegistroFormato reg_empresa = empresa->eof() ? RegistroFormato() : RegistroFormato(*empresa);
        ContextoFormato contexto = contexto_cabecera_documento(ticket, fichero);
        if (imagen_cabecera(ticket, n))
            pinta_imagen_formato(texto(*f, QStringLiteral("Archivo Imagen")),
                cm(*f, QStringLiteral("Horizontal Imagen")), cm(*f, QStringLiteral("Vertical Imagen")));
        if (!ticket) {
            const RegistrosPagina r { RegistroFormato(*f), encontrada ? RegistroFormato(*cabecera) : RegistroFormato(),
                {}, reg_empresa, numero, encontrada, &contexto };
            for (auto items = abre_elementos(formato, QStringLiteral("Cabecera")); !items->eof(); items->moveNext())
                dibuja_elemento(
                    *items, cm(*items, QStringLiteral("Horizontal")), cm(*items, QStringLiteral("Vertical")), r);
            return true;
        }
        BufferLineasTicket b = compone_seccion(
            formato, QStringLiteral("Cabecera"), *f, cabecera.get(), encontrada, numero, contexto, reg_empresa);
        // A format without header items sends nothing.
        if (b.ultima() == 0)
            return true;
        QStringList bloque;
        if (solo_numero_fecha) {
            bloque << QString();
            if (encontrada)
                bloque << QStringLiteral("Numero: ")
                        + QString::number(cabecera->value(QStringLiteral("Numero")).toLongLong())
                        + QStringLiteral("  Fecha: ") + formatea_valor(cabecera->value(QStringLiteral("Fecha")));
            bloque << QString();
        }
        const Conexion con = Conexion::de(n, true);
        return emite_buffer(b, n, con.texto, con.codigos, bloque, solo_numero_fecha);
    }
} // namespace

bool imprime_cabecera_ticket(
    int32_t CodigoFormato, int32_t NumeroDocumento, int NumeroImpresora, bool OpcionCabecera, bool ImpresoraPropia)
{
    auto formato = abre_formato(CodigoFormato);
    if (!formato)
        return false;
    const bool ticket = si(*formato, QStringLiteral("Ticket"));
    const QString fichero = texto(*formato, QStringLiteral("Fichero"));
    auto cabecera = busca_cabecera(tabla_cabecera(fichero), NumeroDocumento);
    const bool encontrada = cabecera != nullptr;
    auto empresa = abre_empresa();
    const RegistroFormato reg_empresa = empresa->eof() ? RegistroFormato() : RegistroFormato(*empresa);
    ContextoFormato contexto;
    contexto.tabla_lineas = tipos_documento().contains(fichero) ? QStringLiteral("Lineas ") + fichero : QString();
    if (salida_por_windows(ticket, NumeroImpresora, ImpresoraPropia))
        pinta_imagen_formato(texto(*formato, QStringLiteral("Archivo Imagen")),
            cm(*formato, QStringLiteral("Horizontal Imagen")), cm(*formato, QStringLiteral("Vertical Imagen")));
    if (!ticket) {
        RegistrosPagina r { RegistroFormato(*formato), encontrada ? RegistroFormato(*cabecera) : RegistroFormato(), {},
            reg_empresa, NumeroDocumento, encontrada, &contexto };
        for (auto items = abre_elementos(CodigoFormato, QStringLiteral("Cabecera")); !items->eof(); items->moveNext())
            dibuja_elemento(*items, cm(*items, QStringLiteral("Horizontal")), cm(*items, QStringLiteral("Vertical")), r);
        return true;
    }
    BufferLineasTicket b = compone_seccion(CodigoFormato, QStringLiteral("Cabecera"), *formato, cabecera.get(),
        encontrada, NumeroDocumento, contexto, reg_empresa);
    QStringList preambulo;
    if (OpcionCabecera) {
        preambulo << QString();
        if (encontrada)
            preambulo << QStringLiteral("Numero: ") + QString::number(cabecera->value(QStringLiteral("Numero")).toLongLong())
                    + QStringLiteral("  Fecha: ") + formatea_valor(cabecera->value(QStringLiteral("Fecha")));
        preambulo << QString();
    }
    const Conexion con = Conexion::de(NumeroImpresora, ImpresoraPropia);
    return emite_buffer(b, NumeroImpresora, con.texto, con.codigos, preambulo);
}

namespace {
    // True when an installed printer answers to that Windows connection
    // name, as elige_impresora_conexion seeks it.
    bool hay_impresora_conexion(const QString& buscado, const QString& nombre_unico)
    {
        return !impresora_de_conexion(buscado, nombre_unico).isEmpty();
    }

bool imprime_en_turno(int32_t CodigoFormato, int32_t NumeroDocumento, bool SoloPie, bool ImpresoraPropia,
    bool SinCorte, bool OpcionCabecera, bool ComandaBarra, int NumeroImpresora, bool MarcarImpreso,
    bool ImprimirTodo, Motor motor = Motor::Ticket)
{
    const bool documento = motor == Motor::Documento;
    const int n = NumeroImpresora;
    const int ruta = ComandaBarra ? 2 : 1;
    if (ComandaBarra)
        ImpresoraPropia = true;
    // A bar order goes out through printer 1's own connection.
    const bool propia_conexion = ImpresoraPropia && !ComandaBarra;
    estado().NumeroPagina = 1;

    auto formato = abre_formato(CodigoFormato);
    if (!formato && documento)
        return false;
    if (!formato) {
        anota_fallo_impresora(CodigoFormato == 0
                ? QStringLiteral("No hay formato de impresión elegido para la impresora %1.").arg(n)
                : QStringLiteral("No existe el formato de impresión %1.").arg(CodigoFormato));
        return false;
    }
    const bool ticket = si(*formato, QStringLiteral("Ticket"));
    if (documento) {
        // A document that is not stored prints nothing.
        const QString f = texto(*formato, QStringLiteral("Fichero"));
        if (!busca_cabecera(tabla_cabecera(f), NumeroDocumento))
            return false;
    }
    const Conexion con = Conexion::de(n, propia_conexion);
    // The document engine refuses a receipt printer that is not there
    // rather than send its codes to whatever printer is current.
    const auto no_conectada = [] {
        msgBox(kImpresoraTicketsNoConectada, MsgIcon::Information);
        anota_fallo_impresora(kImpresoraTicketsNoConectada);
        return false;
    };
    const auto sin_impresoras = [] {
        avisa_sin_impresoras();
        anota_fallo_impresora(QStringLiteral("No existe ninguna impresora instalada en este equipo."));
        return false;
    };
    if (!ticket) {
        // Laid out on a page of the current printer.
        if (!hay_impresoras_instaladas())
            return sin_impresoras();
    } else if (con.texto.isEmpty()) {
        // Without a connection the printer is on its port, whatever model a
        // charge stored. The document engine checks printer 1's port,
        // whichever printer prints.
        const ClavesImpresoraTicket c = ClavesImpresoraTicket::de(n);
        const QString puerto = documento ? QStringLiteral("TicketPuerto") : c.puerto;
        if (ajuste_motor(QStringLiteral("ActivarControlPuerto")) == u"Si" && !comprueba_impresora_tickets(puerto)) {
            msgBox(kImpresoraTicketsNoConectada, MsgIcon::Information);
            anota_fallo_impresora(kImpresoraTicketsNoConectada + QStringLiteral(" Puerto: ") + ajuste_motor(puerto));
            return false;
        }
    } else if (es_conexion_windows(con.texto)) {
        // The unique name stands for printer 1's device name only.
        const QString unico = !documento && (n == 1 || !propia_conexion)
            ? ajuste_motor(QStringLiteral("ImpresoraNombreUnico1"))
            : QString();
        if (!hay_impresora_conexion(con.texto.mid(11), unico)) {
            if (documento)
                return no_conectada();
            // Nor does a receipt go to whatever printer is current: the
            // queue it names is not among the system's printers now (the
            // spooler not answering, a queue renamed). The caller says so.
            anota_fallo_impresora(texto_cola_no_listada(con.texto));
            return false;
        }
        elige_impresora_conexion(con.texto.mid(11), unico);
        // Only a raw route takes the bytes; without control codes the
        // printer object is the one job.
        if (con.codigos == u"Si" && !abre_impresora_raw(false))
            return false;
    }

    bool ok = true;
    ObjetoImpresora& objeto = objeto_impresora();
    EstadoObjetoImpresora estado_objeto(objeto);
    const QString fichero = texto(*formato, QStringLiteral("Fichero"));
    const QString tipo = tipos_documento().contains(fichero) ? fichero : QString();
    auto cabecera = busca_cabecera(tabla_cabecera(fichero), NumeroDocumento);
    const bool encontrada = cabecera != nullptr;
    ContextoFormato contexto;
    contexto.tabla_lineas = tipo.isEmpty() ? QString() : QStringLiteral("Lineas ") + tipo;
    contexto.vocabulario = !documento ? Vocabulario::ReciboTpv
        : ticket                      ? Vocabulario::DocumentoRecibo
                                      : Vocabulario::DocumentoPagina;
    contexto.seccion = SeccionCampos::Detalle;
    if (!ticket && !si(*formato, QStringLiteral("Pagina Predeterminada")))
        estado_objeto.pon_tamaño_pagina(int32_t(std::lround(cm(*formato, QStringLiteral("Ancho")) * 567)),
            int32_t(std::lround(cm(*formato, QStringLiteral("Alto")) * 567)));
    // What the printer object, the spooled job and the port files hold goes
    // out as one job.
    TrabajoPuertoFichero ficheros;
    auto termina = [&objeto, &ficheros] {
        const QString impresora = objeto.DeviceName();
        bool bien = objeto.fin_documento();
        if (!bien)
            anota_fallo_impresora(QStringLiteral("La impresora %1 no ha aceptado el trabajo.")
                                      .arg(impresora.isEmpty() ? QStringLiteral("del sistema") : impresora));
        if (hay_trabajo_raw_abierto() && !cierra_impresora_raw()) {
            bien = false;
            anota_fallo_impresora(
                QStringLiteral("La impresora %1 no ha recibido todo el trabajo.").arg(nombre_impresora_actual()));
        }
        return ficheros.cierra() && bien;
    };
    QList<LineaComandaImpresa> marcas;
    const bool cocina = documento ? NumeroImpresora == 2 : ImpresoraPropia && !estado().ImprimiendoComprobante;
    const bool solo_nuevos = cocina && ajuste_motor(QStringLiteral("SoloArticulosNuevos")) == u"Si";
    const bool marca = MarcarImpreso || documento;
    // What routes an article (its kitchen printer; on the document engine,
    // whether it is kept off the second printer), read once a printout: the
    // record of the send and the print itself ask it of the same lines.
    QHash<QString, QString> rutas;
    const auto ruta_de = [&](const QVariant& articulo) {
        const QString clave = articulo.toString();
        if (const auto it = rutas.constFind(clave); it != rutas.cend())
            return it.value();
        const QString t = documento
            ? dime_campo_tabla(QStringLiteral("Articulos"), articulo, QStringLiteral("No Segunda Impresora"), false, false)
            : dime_campo_tabla(QStringLiteral("Articulos"), articulo, QStringLiteral("impresora"), false, false).trimmed();
        rutas.insert(clave, t);
        return t;
    };
    // A kitchen line this printout leaves out, by its article's route and
    // what the kitchen had of it already.
    const auto fuera_de_cocina = [&](const db::Recordset& l) {
        if (!cocina)
            return false;
        const double cantidad = l.value(QStringLiteral("Cantidad")).toDouble();
        const double impresa = l.hasField(QStringLiteral("CantidadImpresa2"))
            ? l.value(QStringLiteral("CantidadImpresa2")).toDouble()
            : 0;
        if (documento) {
            // Articles kept off the second printer, then what it printed
            // already.
            if (ruta_de(l.value(QStringLiteral("Articulo"))) == u"Si")
                return true;
        } else {
            const int destino = n > 2 ? n : ruta;
            // An article whose printer cannot be told (no such article,
            // empty or not a number) goes to every printer.
            bool es_codigo = false;
            const int cod = ruta_de(l.value(QStringLiteral("Articulo"))).toInt(&es_codigo);
            if (!ImprimirTodo && es_codigo && cod != destino)
                return true;
        }
        return solo_nuevos && si(l, QStringLiteral("Impreso2")) && std::abs(cantidad - impresa) < 0.00005;
    };
    // What the document engine prints of a line: pending at the ticket-quantity
    // decimals, an empty mark counting 0.
    const auto pendiente_documento = [](const db::Recordset& l, double impresa) {
        return texto_a_single(formatea_valor(l.value(QStringLiteral("Cantidad")), tipo_valor::CantidadTicket))
            - texto_a_single(formatea_valor(impresa, tipo_valor::CantidadTicket));
    };
    // The mark a printed line takes: up to the quantity it showed.
    const auto marca_de = [&](const db::Recordset& l, int esta) -> std::optional<LineaComandaImpresa> {
        if (!solo_nuevos || !l.hasField(QStringLiteral("Linea")))
            return std::nullopt;
        const double cantidad = l.value(QStringLiteral("Cantidad")).toDouble();
        const double impresa = l.hasField(QStringLiteral("CantidadImpresa2"))
            ? l.value(QStringLiteral("CantidadImpresa2")).toDouble()
            : 0;
        return LineaComandaImpresa { l.value(QStringLiteral("Linea")).toInt(),
            documento ? impresa + pendiente_documento(l, impresa) : cantidad, esta,
            l.value(QStringLiteral("Articulo")).toString() };
    };
    // Before a byte goes out, the file records which lines this printout is
    // to carry: should this terminal stop before storing their marks, the
    // next send on any terminal knows they may have reached the kitchen (a
    // copy that marks nothing records them too: the marking one follows). A
    // record that cannot be written prints nothing. A printout that fails
    // took nothing and takes its record back.
    QList<LineaComandaImpresa> anotadas;
    NotaEnvio nota;
    if (solo_nuevos && ticket && !SoloPie && encontrada && !tipo.isEmpty()
        && !abre_elementos(CodigoFormato, QStringLiteral("Detalle"))->eof()) {
        int orden = 0;
        for (auto l = abre_lineas(tipo, NumeroDocumento, ImpresoraPropia); !l->eof(); l->moveNext()) {
            const int esta = orden++;
            if (l->hasField(QStringLiteral("Articulo")) && es_linea_albaran(l->value(QStringLiteral("Articulo"))))
                continue;
            if (fuera_de_cocina(*l))
                continue;
            if (const auto m = marca_de(*l, esta))
                anotadas << *m;
        }
        nota = anota_envio_cocina(NumeroDocumento, n, anotadas);
    }
    // A record the file cannot give back now is kept for the screen, which
    // takes it back as soon as the file answers.
    struct OlvidaEnvio {
        const NotaEnvio& nota;
        bool tomado = false;
        ~OlvidaEnvio()
        {
            if (!tomado)
                olvida_envio_cocina(nota);
        }
    } olvida { nota };

    if (!SoloPie) {
        if (documento)
            ok = imprime_cabecera_formato(CodigoFormato, NumeroDocumento, n == 2, OpcionCabecera) && ok;
        else
            ok = imprime_cabecera_ticket(CodigoFormato, NumeroDocumento, n, OpcionCabecera, propia_conexion) && ok;
        if (tipo.isEmpty()) // a single record: its header alone
            return termina() && ok;
        std::unique_ptr<db::Recordset> lineas;
        if (encontrada)
            lineas = abre_lineas(tipo, NumeroDocumento, ImpresoraPropia);
        auto items = abre_elementos(CodigoFormato, QStringLiteral("Detalle"));
        const bool hay_items = !items->eof();
        const Conexion con_detalle = Conexion::de(n, propia_conexion);
        PaginaDetalle pagina { cm(*formato, QStringLiteral("Alto")), cm(*formato, QStringLiteral("Alto Pie")),
            cm(*formato, QStringLiteral("Alto Cabecera")), 1, CodigoFormato, NumeroDocumento, propia_conexion };
        const RegistrosPagina regs { RegistroFormato(*formato),
            encontrada ? RegistroFormato(*cabecera) : RegistroFormato(), {}, {}, NumeroDocumento, false,
            &contexto };
        int orden = 0;
        for (; lineas && !lineas->eof(); lineas->moveNext()) {
            const db::Recordset& l = *lineas;
            const int esta = orden++;
            if (l.hasField(QStringLiteral("Articulo")) && es_linea_albaran(l.value(QStringLiteral("Articulo")))) {
                const AlbaranReferido a(l.value(QStringLiteral("Articulo")), tipo, moneda_de(regs.cabecera));
                if (!ticket)
                    imprime_albaran(a, *formato, *items, pagina, regs);
                else if (hay_items)
                    ok = imprime_albaran_ticket(a, *formato, *items, n, con_detalle, motor, regs) && ok;
                continue;
            }
            if (!ticket) {
                RegistrosPagina r = regs;
                r.linea = RegistroFormato(l);
                for (items->moveFirst(); !items->eof(); items->moveNext()) {
                    const ElementoLinea e = elemento_de(*items);
                    dibuja_elemento(*items, e.horizontal, pagina.y(e.tamaño), r);
                }
                pagina.tras_fila();
                continue;
            }
            if (!hay_items)
                continue;
            const bool con_marcas = l.hasField(QStringLiteral("CantidadImpresa2"));
            const double cantidad = l.value(QStringLiteral("Cantidad")).toDouble();
            const double impresa = con_marcas ? l.value(QStringLiteral("CantidadImpresa2")).toDouble() : 0;
            if (fuera_de_cocina(l))
                continue;
            if (documento) {
                const double pendiente = pendiente_documento(l, impresa);
                const LineaDetalle detalle
                    = detalle_documento(*items, regs, l, solo_nuevos ? std::optional(pendiente) : std::nullopt);
                ok = emite_detalle(detalle.texto, detalle.ultimo, n, con_detalle) && ok;
                if (const auto m = marca_de(l, esta))
                    marcas << *m;
                continue;
            }
            ContextoFormato receptor;
            receptor.vocabulario = Vocabulario::ReciboTpv;
            receptor.seccion = SeccionCampos::Detalle;
            if (solo_nuevos)
                receptor.cantidad_pendiente = cantidad - impresa;
            QString detalle;
            QList<TramoLinea> tramos;
            ElementoLinea ultimo;
            for (items->moveFirst(); !items->eof(); items->moveNext()) {
                ultimo = elemento_de(*items);
                bool memo = false;
                const QString t = dime_valor_campo_formato(regs.formato, RegistroFormato(*items), regs.cabecera,
                    RegistroFormato(l), {}, NumeroDocumento, memo, false, &receptor);
                coloca_detalle(
                    detalle, tramos, t, int(std::lround(ultimo.horizontal)), ultimo.alineacion == u"Derecha");
            }
            ok = emite_detalle(detalle, ultimo, n, con_detalle) && ok;
            if (const auto m = marca_de(l, esta))
                marcas << *m;
        }
        ok = pagina.ok && ok;
    }

    contexto.seccion = SeccionCampos::Pie;
    if (ticket) {
        BufferLineasTicket pie = compone_seccion(
            CodigoFormato, QStringLiteral("Pie"), *formato, cabecera.get(), false, NumeroDocumento, contexto);
        if (pie.ultima() > 0)
            ok = emite_pie(pie, n, Conexion::de(n, propia_conexion), SinCorte) && ok;
    } else {
        // The footer zone at the foot of the page where the detail ended.
        const double y0 = cm(*formato, QStringLiteral("Alto")) - cm(*formato, QStringLiteral("Alto Pie"));
        const RegistrosPagina r { RegistroFormato(*formato),
            encontrada ? RegistroFormato(*cabecera) : RegistroFormato(), {}, {}, NumeroDocumento, false,
            &contexto };
        for (auto items = abre_elementos(CodigoFormato, QStringLiteral("Pie")); !items->eof(); items->moveNext())
            dibuja_elemento(*items, cm(*items, QStringLiteral("Horizontal")),
                y0 + cm(*items, QStringLiteral("Vertical")), r);
    }
    // Like the header's, the footer's picture only where the output goes
    // through a Windows printer.
    if (salida_por_windows(ticket, n, propia_conexion))
        pinta_imagen_formato(texto(*formato, QStringLiteral("Archivo Imagen Pie")),
            cm(*formato, QStringLiteral("Horizontal Imagen Pie")),
            cm(*formato, QStringLiteral("Vertical Imagen Pie")));
    ok = termina() && ok;
    // The kitchen marks only once the printer took the whole job; a write of
    // them that fails makes no failed print of it (the caller keeps them).
    olvida.tomado = ok;
    if (ok && !marcas.isEmpty() && marca)
        marca_lineas_impresas(NumeroDocumento, n, marcas);
    return ok;
}

} // namespace

namespace {
// Runs one printout under the one guard of both engines: the current printer put back
// whatever happened, a printout cut short ends its jobs.
template <typename F> bool en_turno(F&& imprime)
{
    TurnoImpresion turno;
    if (!turno.concedido())
        return false;
    olvida_fallo_impresora();
    // The current printer is put back whatever the printout did.
    struct Restaura {
        QString nombre = nombre_impresora_actual();
        ~Restaura()
        {
            for (const ImpresoraInstalada& i : impresoras_sistema().lista())
                if (i.DeviceName == nombre) {
                    selecciona_impresora(nombre);
                    return;
                }
        }
    } restaura;
    try {
        return imprime();
    } catch (const VqError& e) {
        // A printout cut short: no marks were written; the jobs are ended
        // so nothing of it slips into the next printout.
        if (ultimo_fallo_impresora().isEmpty())
            anota_fallo_impresora(e.descripcion());
        objeto_impresora().fin_documento();
        if (hay_trabajo_raw_abierto())
            cierra_impresora_raw();
        if (!estado().CapturaErrores)
            throw;
        return false;
    }
}

} // namespace

bool imprime_paso_formato(int32_t CodigoFormato, int32_t NumeroDocumento, bool SoloPie, bool ImpresoraPropia,
    bool SinCorte, bool OpcionCabecera, bool ComandaBarra, int NumeroImpresora, bool MarcarImpreso, bool ImprimirTodo,
    MotorImpresion motor)
{
    return en_turno([&] {
        return imprime_en_turno(CodigoFormato, NumeroDocumento, SoloPie, ImpresoraPropia, SinCorte, OpcionCabecera,
            ComandaBarra, NumeroImpresora, MarcarImpreso, ImprimirTodo, motor);
    });
}

namespace {
    // Lines 1 to the last one an item took, as a section's buffer sends them.
    void añade_lineas(QList<LineaTicket>& r, BufferLineasTicket& b)
    {
        for (int i = 1, ultima = std::min(b.ultima(), b.lineas()); i <= ultima; ++i)
            r << b.linea(i);
    }
} // namespace

QList<LineaTicket> lineas_recibo_documento(int32_t codigo, int32_t numero, int* lineas_cabecera)
{
    QList<LineaTicket> r;
    if (lineas_cabecera)
        *lineas_cabecera = 0;
    auto formato = abre_formato(codigo);
    if (!formato)
        return r;
    const QString fichero = texto(*formato, QStringLiteral("Fichero"));
    const QString tipo = tipos_documento().contains(fichero) ? fichero : QString();
    auto cabecera = busca_cabecera(tabla_cabecera(fichero), numero);
    const bool encontrada = cabecera != nullptr;
    {
        auto empresa = abre_empresa();
        const RegistroFormato reg_empresa = empresa->eof() ? RegistroFormato() : RegistroFormato(*empresa);
        ContextoFormato contexto = contexto_cabecera_documento(true, fichero);
        BufferLineasTicket b = compone_seccion(
            codigo, QStringLiteral("Cabecera"), *formato, cabecera.get(), encontrada, numero, contexto, reg_empresa);
        añade_lineas(r, b);
    }
    if (lineas_cabecera)
        *lineas_cabecera = int(r.size());
    if (tipo.isEmpty()) // a single record: its header alone
        return r;
    ContextoFormato contexto;
    contexto.tabla_lineas = QStringLiteral("Lineas ") + tipo;
    contexto.vocabulario = Vocabulario::DocumentoRecibo;
    contexto.seccion = SeccionCampos::Detalle;
    if (encontrada) {
        auto items = abre_elementos(codigo, QStringLiteral("Detalle"));
        const RegistrosPagina regs { RegistroFormato(*formato), RegistroFormato(*cabecera), {}, {}, numero, false,
            &contexto };
        const bool hay_items = !items->eof();
        for (auto lineas = abre_lineas(tipo, numero, false); hay_items && !lineas->eof(); lineas->moveNext()) {
            const db::Recordset& l = *lineas;
            if (l.hasField(QStringLiteral("Articulo")) && es_linea_albaran(l.value(QStringLiteral("Articulo")))) {
                const AlbaranReferido a(l.value(QStringLiteral("Articulo")), tipo, moneda_de(regs.cabecera));
                for (const LineaDetalle& d : lineas_albaran_ticket(a, *formato, *items, Motor::Documento, regs))
                    r << linea_en_pagina(d.texto, d.ultimo);
                continue;
            }
            const LineaDetalle d = detalle_documento(*items, regs, l, std::nullopt);
            r << linea_en_pagina(d.texto, d.ultimo);
        }
    }
    contexto.seccion = SeccionCampos::Pie;
    BufferLineasTicket pie
        = compone_seccion(codigo, QStringLiteral("Pie"), *formato, cabecera.get(), false, numero, contexto);
    añade_lineas(r, pie);
    return r;
}

} // namespace vq::impresion
