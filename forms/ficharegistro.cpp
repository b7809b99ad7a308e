/*
 * Runs the logic behind a record form: box texts, button states and list rows live in members, and
 * signals ask the window to refresh, move the focus or close. carga opens the table and
 * muestra_registro copies its current row to the boxes, remembering the row's image and bookmark.
 * Edits go through cambia_texto, which raises the change mark; guarda_registro checks the boxes,
 * locks the row, compares it with the remembered image and writes in a transaction. Commands that
 * leave a record call pregunta_guardar_cambios first and stop when it returns true. They share one
 * table recordset, whose current row has to stay the one on screen.
 */
#include "forms/ficharegistro.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/importetecleado.h"
#include "core/mdlglobal.h"
#include "core/utilidades.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/context.h"
#include "platform/currency.h"
#include "platform/db/dberrors.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

#include <QScopeGuard>
#include <QWidget>
#include <algorithm>

namespace vq {

namespace {
    // The keys of m_botones. botones() returns them in this order, less those the description
    // rules out; grupo, hint and habilita_controles work with the same strings, so a key has to be
    // spelt alike in all of them.
    const QStringList kBotonesFicha { QStringLiteral("guardar"), QStringLiteral("cancelar"), QStringLiteral("añadir"),
        QStringLiteral("eliminar"), QStringLiteral("primero"), QStringLiteral("anterior"),
        QStringLiteral("siguiente"), QStringLiteral("ultimo"), QStringLiteral("actualizar"),
        QStringLiteral("buscar"), QStringLiteral("duplicar"), QStringLiteral("ayuda"), QStringLiteral("salir") };

    // Unscoped, so that its values convert to the int that mueve takes.
    enum Movimiento { Primero, Anterior, Siguiente, Ultimo };

    // A failure passed over while error trapping is on.
    template <class F> void pasa_por_alto(F&& f)
    {
        // What f did before it threw stays done, the rest of it is skipped, and the caller goes on
        // with its next line. Callers therefore put here steps whose failure must not undo or stop
        // what surrounds them.
        try {
            f();
        } catch (const std::exception& e) {
            if (!estado().CapturaErrores)
                muestra_error(e);
        }
    }

    // Tells a row that is gone from other failures of edit(), so that guarda_registro can word it
    // as a conflict between terminals. The cast by pointer gives null for an exception of another
    // type, which then counts as no conflict.
    bool es_conflicto(const std::exception& e)
    {
        const auto* v = dynamic_cast<const VqError*>(&e);
        return v && v->numero() == db::dberr::RecordDeleted;
    }
} // namespace

FichaRegistro::FichaRegistro(DescripcionFicha descripcion, QObject* parent)
    : QObject(parent)
    , m_desc(std::move(descripcion))
{
    // The lists filled here run parallel to m_desc.campos: position i in each of them belongs to
    // box i, with no lookup by name.
    const int n = int(m_desc.campos.size());
    for (int i = 0; i < n; ++i) {
        m_textos << QString();
        m_cargados << QString();
        m_alEntrar << QString();
        m_escritos << QString();
        m_habilitados << true;
    }
    // Starts as true so that comprueba_importe leaves the change mark standing unless cambia_texto
    // has recorded that the box was still unmarked when its editing began.
    m_marcadoAlEntrar.assign(size_t(n), true);
    m_cambiosAlEntrar.assign(size_t(n), 0);
    for (const QString& b : botones())
        m_botones[b] = true;
    // The server may tell by itself how a save left unknown came out: the
    // screen holds what the file does not when that save was not stored, or
    // when it was and the record was changed since.
    al_saberse_guardado_incierto(this, [this](db::UnknownCommit commit, bool guardado) {
        // An answer about another commit than the one this form waits for says nothing about its
        // screen.
        if (!m_incierto || m_incierto->commit != commit)
            return false;
        return !guardado || m_textos != m_incierto->textos || extras_en_pantalla() != m_incierto->extras
            || m_cambios != m_incierto->cambios;
    });
}

FichaRegistro::~FichaRegistro() = default;

QStringList FichaRegistro::botones() const
{
    // The description decides what is left: with sin_lista, eight of the thirteen keys go and
    // guardar, cancelar, actualizar, ayuda and salir remain.
    QStringList r;
    for (const QString& b : kBotonesFicha) {
        if (b == u"duplicar" && m_desc.duplicado == EstiloDuplicado::Ninguno)
            continue;
        if (b == u"buscar" && !m_desc.busca)
            continue;
        if (m_desc.sin_lista
            && (b == u"añadir" || b == u"eliminar" || b == u"primero" || b == u"anterior" || b == u"siguiente"
                || b == u"ultimo" || b == u"buscar" || b == u"duplicar"))
            continue;
        r << b;
    }
    return r;
}

QString FichaRegistro::hint(const QString& clave) const
{
    // The words are joined with no blank between them, so each one has to bring its own trailing
    // blank; guarda_registro trims word 2 where a sentence ends on it.
    const auto w = [this](int n) { return m_desc.palabra(n); };
    if (clave == u"guardar")
        return QStringLiteral("Guarda los datos ") + w(3) + w(2) + QStringLiteral("actual en disco.");
    if (clave == u"cancelar")
        return QStringLiteral("Cancela el proceso de añadir o modificar ") + w(4) + w(2);
    if (clave == u"añadir")
        return QStringLiteral("Permite añadir ") + w(4) + w(2) + QStringLiteral("nuevo.");
    if (clave == u"eliminar")
        return QStringLiteral("Elimina ") + w(5) + w(2) + w(6) + QStringLiteral("actualmente.");
    if (clave == u"primero")
        return QStringLiteral("Muestra los datos ") + w(3) + w(7) + w(2) + QStringLiteral("del fichero.");
    if (clave == u"anterior")
        return QStringLiteral("Muestra los datos ") + w(3) + w(2) + QStringLiteral("anterior.");
    if (clave == u"siguiente")
        return QStringLiteral("Muestra los datos ") + w(3) + QStringLiteral("siguiente ") + w(2);
    if (clave == u"ultimo")
        return QStringLiteral("Muestra los datos ") + w(3) + w(8) + w(2) + QStringLiteral("del fichero.");
    if (clave == u"actualizar")
        return QStringLiteral("Actualizar.");
    if (clave == u"buscar")
        return QStringLiteral("Buscar.");
    if (clave == u"duplicar")
        return QStringLiteral("Guarda los datos ") + w(3) + w(2) + QStringLiteral("actual con otro código.");
    if (clave == u"ayuda")
        return QStringLiteral("Ayuda.");
    if (clave == u"salir")
        return QStringLiteral("Cierra esta ventana y vuelve al menu principal.");
    // A key without a hint gives a null string, not an error.
    return {};
}

QString FichaRegistro::titulo_registro(const QString& prefijo) const
{
    // Reads the boxes, not the table, so unsaved edits show in the title. With code 12 and name
    // Mesa it ends in ": 12 - Mesa".
    return prefijo + u' ' + m_desc.palabra(3) + m_desc.palabra(2) + QStringLiteral(": ") + m_textos[0]
        + QStringLiteral(" - ") + m_textos[m_desc.campo_nombre];
}

QString FichaRegistro::subtitulo_fechas(const QString& desde, const QString& hasta)
{
    return QStringLiteral("Desde ") + desde + QStringLiteral(" Hasta ") + hasta;
}

void FichaRegistro::avisa(const QString& texto) const
{
    msgBox(texto, MsgIcon::Information, MsgButtons::Ok, m_desc.titulo);
}

std::shared_ptr<db::Database> FichaRegistro::abre_base()
{
    // The connection is kept in the global state: the first caller opens it and later ones get the
    // same one. Transactions started on m_base are therefore on a connection that other users of
    // that state share.
    EstadoGlobal& g = estado();
    if (!g.BaseDatosEmpresa)
        g.BaseDatosEmpresa = abrir_base_datos(context().programFolder + u'/' + g.FicheroEmpresa);
    return g.BaseDatosEmpresa;
}

void FichaRegistro::abre_tabla()
{
    // Runs again from recarga_tabla, so it has to rebuild everything tied to the recordset: the
    // column numbers and the active index.
    m_tabla = m_base->openRecordset(m_desc.tabla, db::RecordsetType::Table);
    // Each box's column looked up once for every show and save.
    m_columnas.assign(m_desc.campos.size(), -1);
    for (size_t i = 0; i < m_desc.campos.size(); ++i)
        if (!m_desc.campos[i].columna.isEmpty())
            m_columnas[i] = m_tabla->fieldIndex(m_desc.campos[i].columna);
    // m_orden is a position in the table's index list, and position 0 is taken as the code index
    // by busca, añade and sale_campo. A position beyond the list falls back to the first index; a
    // table without indexes gets none set.
    const db::TableDef def = m_base->tableDef(m_desc.tabla);
    if (m_orden < def.indexes.size())
        m_tabla->setIndex(def.indexes[m_orden].name);
    else if (!def.indexes.isEmpty())
        m_tabla->setIndex(def.indexes.first().name);
}

void FichaRegistro::ordena(int posicion)
{
    // The question comes before the index changes, because the change moves the form to another
    // record.
    if (pregunta_guardar_cambios())
        return;
    try {
        const db::TableDef def = m_base->tableDef(m_desc.tabla);
        // Nothing to reorder: the position is out of range or its index is active already. A valid
        // position is still noted in m_orden, since busca chooses its way of seeking by it.
        if (posicion >= def.indexes.size() || m_tabla->index() == def.indexes[posicion].name) {
            m_orden = posicion < def.indexes.size() ? posicion : m_orden;
            return;
        }
        m_tabla->setIndex(def.indexes[posicion].name);
        m_orden = posicion;
        // The new order starts from its own first record, which replaces the one on screen.
        if (m_hayRegistros) {
            m_tabla->moveFirst();
            muestra_registro();
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    emit cambiado();
}

void FichaRegistro::carga()
{
    try {
        // Set before the work and taken back in the catch, so a failure at any step leaves the
        // form marked as not loaded.
        m_cargada = true;
        m_campoActivo = m_desc.campo_activo_inicial;
        m_base = abre_base();
        abre_tabla();
        m_hayRegistros = m_tabla->recordCount() != 0;
        // The standard reading of the rows uses a snapshot of its own and does not move m_tabla;
        // the list has to be there before muestra_registro looks for the selected row in it.
        carga_lista_registros();
        services().setBusy(false);
        if (m_hayRegistros) {
            // muestra_registro reads whatever row is current, so the table is placed on one first.
            // An empty table is not moved, and muestra_registro then shows the empty form.
            if (m_desc.carga_en_primero)
                m_tabla->moveFirst();
            else
                m_tabla->moveLast();
        }
        muestra_registro();
    } catch (const std::exception& e) {
        services().setBusy(false);
        // activa sees this and asks for the form to be closed instead of working on a table that
        // did not open.
        m_cargada = false;
        muestra_error(e);
    }
    emit cambiado();
}

void FichaRegistro::activa()
{
    if (!m_cargada) {
        emit pide_cierre();
        return;
    }
    // Noted before anything else can open a dialog, so the activation that follows the dialog no
    // longer counts as the first.
    const bool primera = !m_activada;
    m_activada = true;
    pasa_por_alto([&] {
        // CreandoAlta carries the number of the box to focus and is cleared before use, so it acts
        // once. 0 means no request, which is why box 0 cannot be asked for this way.
        if (CreandoAlta != 0) {
            const int i = CreandoAlta;
            CreandoAlta = 0;
            if (i >= 0 && i < num_campos())
                emit pide_foco(i);
            return;
        }
        // The quick add and the code to show act once: the form is activated
        // again after every dialog it opens, and acting again would drop the
        // user's edits.
        if (!primera)
            return;
        if (!AltaRapida.isEmpty()) {
            nuevo_registro();
            // nuevo_registro may have refused, for lack of the right or because the person chose
            // to go on editing; the quick code must not then land in the record on screen.
            if (!m_añadiendo)
                return;
            services().processEvents();
            // Replaces the code nuevo_registro may have proposed; the focus goes on to box 1, as
            // the code is filled in already.
            pon_texto(0, AltaRapida);
            emit pide_foco(1);
            emit cambiado();
            return;
        }
        // When the code is not found, busca puts the table back on its earlier row, so the record
        // carga showed stays on screen and agrees with it.
        if (!CodigoBusqueda.isEmpty()) {
            if (busca(clave_de_texto(CodigoBusqueda)))
                muestra_registro();
            else
                avisa(QStringLiteral("No se encontró ") + m_desc.palabra(5) + m_desc.palabra(2)
                    + QStringLiteral(" con código ") + CodigoBusqueda);
        }
        // A negative campo_foco means that none was chosen, and the name box takes the focus.
        if (m_hayRegistros)
            emit pide_foco(m_desc.campo_foco >= 0 ? m_desc.campo_foco : m_desc.campo_nombre);
    });
    emit cambiado();
}

// Box texts set from code: no begin-edit step.
void FichaRegistro::pon_texto(int i, const QString& texto)
{
    // Four copies with four uses: m_textos is what the box shows, m_cargados the text as loaded
    // (for the length check and as a last resort for an unreadable amount), m_alEntrar what the
    // box held on entry, m_escritos the text set by code, which importe_campo reads differently
    // from typed text. No change is marked and no reaction runs.
    m_textos[i] = texto;
    m_cargados[i] = texto;
    m_alEntrar[i] = texto;
    m_escritos[i] = texto;
}

// Gives the main currency whatever the box. The reading, the rounding, the formatting and the
// refusal message ask here, so they agree on the decimals.
int FichaRegistro::moneda_importe(int) const { return moneda_principal(); }

std::optional<Currency> FichaRegistro::importe_campo(int i) const
{
    // Three outcomes: a blank box is an amount of 0, a readable one its figure, and an empty
    // optional means that the text is no figure. comprueba_importe refuses the last.
    const QString& t = m_textos[i];
    if (t.trimmed().isEmpty())
        return Currency();
    // Text that code put in the box is read by lee_importe and returned without rounding. If that
    // cannot read it, or the person has changed it, the rules for typed figures apply.
    if (t == m_escritos[i])
        if (const std::optional<Currency> escrito = lee_importe(t))
            return escrito;
    // A typed figure is the one the box shows once left: rounded to its
    // currency's decimals.
    const std::optional<Currency> tecleado = lee_importe_tecleado(t, moneda_importe(i));
    if (!tecleado)
        return std::nullopt;
    // With two decimals, a typed figure of 12.345 counts as 12.35, so what is stored is what the
    // box shows once left.
    return tecleado->roundHalfUp(decimales_de_moneda(moneda_importe(i)));
}

void FichaRegistro::pon_importe_calculado(int i, const QString& texto)
{
    // Noted before the box changes: the reactions that cambia_texto starts may read this amount,
    // and must already find it as text written by code.
    m_escritos[i] = texto;
    reescribe_cifra(i, texto);
}

// Returns true for a box that is not an amount or that reads as one, so callers can pass any
// number. On false the box has been put back, the person told and the focus asked for.
bool FichaRegistro::comprueba_importe(int i)
{
    if (i < 0 || i >= num_campos() || m_desc.campos[size_t(i)].filtro != FiltroTecla::Importe || importe_campo(i))
        return true;
    const QString rechazado = m_textos[i];
    // What the box held may itself be what the person left unreadable (a
    // save refused before the box was left): then it goes back to the
    // record as shown.
    QString antes = m_alEntrar[i];
    // importe_campo reads m_textos, so the earlier text is put in the box to try it. If that is no
    // figure either, the text as loaded is used.
    m_textos[i] = antes;
    if (!importe_campo(i))
        antes = m_cargados[i];
    // The box goes back before the message shows: the box's leave checks
    // that the message's own focus change runs find its figure, and nothing
    // is refused twice. The change mark goes back to what it was before the
    // box was edited: nothing was taken.
    if (m_añadiendo || (m_modificado && m_marcadoAlEntrar[size_t(i)])) {
        // cambia_texto does nothing when the text is the same, so the refused text goes back
        // first; the restored one then counts as a change and its reactions run.
        m_textos[i] = rechazado;
        cambia_texto(i, antes);
    } else {
        pon_texto(i, antes);
        if (m_modificado) {
            m_modificado = false;
            // The counter goes back too, since guarda_registro compares it to tell whether the
            // screen changed after a save left unknown.
            m_cambios = m_cambiosAlEntrar[size_t(i)];
            grupo(2, false);
        }
    }
    m_alEntrar[i] = antes;
    emit cambiado();
    {
        // Stands while the message is open, and the guard lowers it even if showing the message
        // throws.
        m_rechazando = true;
        const auto dicho = qScopeGuard([this] { m_rechazando = false; });
        msgBox(texto_importe_rechazado(rechazado, moneda_importe(i)) + QStringLiteral(" La casilla vuelve a «%1».").arg(antes),
            MsgIcon::Exclamation, MsgButtons::Ok, m_desc.titulo);
    }
    emit pide_foco(i);
    emit cambiado();
    return false;
}

void FichaRegistro::reescribe_importe(int i)
{
    // Brings a figure to its display format once the box is left. An empty box stays empty and is
    // not turned into a written 0.
    const QString t = m_textos[i];
    if (t.isEmpty())
        return;
    QString nuevo;
    try {
        if (m_desc.campos[size_t(i)].filtro == FiltroTecla::Importe) {
            const std::optional<Currency> importe = importe_campo(i);
            // Unreadable text is left as typed, for comprueba_importe to refuse.
            if (!importe)
                return;
            nuevo = formatea_valor(QVariant::fromValue(*importe), moneda_importe(i));
        } else {
            // A box without the amount filter goes through texto_a_single and takes the main
            // currency's format, without asking moneda_importe.
            nuevo = formatea_valor(
                QVariant::fromValue(Currency::fromDouble(texto_a_single(t))), estado().MonedaPrincipal);
        }
    } catch (const std::exception&) {
        // A figure that cannot be converted or formatted leaves the box as typed; the reformatting
        // is no reason to stop the person.
        return;
    }
    reescribe_cifra(i, nuevo);
}

void FichaRegistro::reescribe_cifra(int i, const QString& nuevo)
{
    if (nuevo == m_textos[i])
        return;
    // While the record is being edited, the new text takes the path of a change, with its
    // reactions. On an untouched record it is set without the mark, so that turning 5 into 5,00
    // does not lead to a question about saving.
    if (m_modificado || m_añadiendo) {
        cambia_texto(i, nuevo);
        return;
    }
    pon_texto(i, nuevo);
    emit cambiado();
}

void FichaRegistro::habilita_campo(int i, bool habilitado) { m_habilitados[i] = habilitado; }

void FichaRegistro::quita_marcas()
{
    // Lowers the marks and leaves the texts alone: what the boxes hold then counts as saved.
    m_modificado = false;
    m_añadiendo = false;
    grupo(2, false);
}

void FichaRegistro::cambia_texto(int i, const QString& texto)
{
    // Setting the same text again is no change; without this test, passing through a box could
    // raise the mark.
    if (m_textos[i] == texto)
        return;
    // The change mark before the box's text left what it held on entry.
    if (m_textos[i] == m_alEntrar[i]) {
        m_marcadoAlEntrar[size_t(i)] = m_modificado || m_añadiendo;
        m_cambiosAlEntrar[size_t(i)] = m_cambios;
    }
    // Stored before reacciona_cambio runs, so that a reaction which reads this box finds the new
    // text.
    m_textos[i] = texto;
    reacciona_cambio(i);
    marca_cambio();
    emit cambiado();
}

void FichaRegistro::marca_cambio()
{
    // Counts changes even when the mark is already up: the mark alone cannot show that something
    // changed after a save whose outcome is unknown. Filling from code does not count.
    if (!m_rellenando)
        ++m_cambios;
    // While adding, nuevo_registro has already enabled guardar and cancelar and the code box must
    // stay open, so the steps below are for a stored record.
    if (m_rellenando || m_modificado || m_añadiendo)
        return;
    m_modificado = true;
    // A stored record keeps its code, so box 0 is closed while its other boxes are edited.
    m_habilitados[0] = false;
    grupo(2, true);
    emit cambiado();
}

void FichaRegistro::entra_campo(int i)
{
    // Takes numbers outside the boxes as well, since btnTeclado_Click reads them as no box to type
    // in; just the entry text needs a real one.
    m_campoActivo = i;
    if (i >= 0 && i < num_campos())
        m_alEntrar[i] = m_textos[i];
}

void FichaRegistro::clic_campo(int i)
{
    // A keyboard already open answers for the box; no second one over it.
    if (m_tecladoAbierto)
        return;
    m_campoActivo = i;
    // Three cases: always, according to the setting (read again at each click, so a change takes
    // effect at once), or, for any other value, no keyboard on a click.
    bool abre = m_desc.teclado_clic == TecladoClic::Siempre;
    if (m_desc.teclado_clic == TecladoClic::SegunAjuste)
        abre = settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("TecladoTactil")) == u"Si";
    if (abre)
        btnTeclado_Click();
}

void FichaRegistro::btnTeclado_Click()
{
    // 99 is tested apart from the range, so it means no active box whatever the number of boxes.
    if (m_campoActivo == 99 || m_campoActivo < 0 || m_campoActivo >= num_campos())
        return;
    // A disabled box (the code of a stored record) is never written.
    if (!m_habilitados[m_campoActivo] || !m_controles)
        return;
    // Kept in a local because m_campoActivo can change while the keyboard is open; the result has
    // to go to the box it was opened for.
    const int i = m_campoActivo;
    pasa_por_alto([&] {
        // A box named in campos_teclado_numerico gets the numeric keyboard whatever its filter,
        // and in a model of its own.
        const bool modelo99 = std::find(m_desc.campos_teclado_numerico.begin(), m_desc.campos_teclado_numerico.end(), i)
            != m_desc.campos_teclado_numerico.end();
        const bool numerico = modelo99
            || (m_desc.teclado_numerico && m_desc.campos[size_t(i)].filtro == FiltroTecla::Numerico)
            || teclado_numerico_campo(i);
        QWidget* teclado = crea_formulario(numerico ? QStringLiteral("frmCantidadPrecio") : QStringLiteral("frmTeclado"));
        if (numerico) {
            pon_entrada(teclado, EntradaVentana::modelo, modelo99 ? QVariant(QStringLiteral("99")) : QVariant(1));
            teclado->setProperty("etiNumero", m_textos[i]);
        } else if (teclado_oculto(i)) {
            // A PIN is typed unseen and never shown back.
            pon_entrada(teclado, EntradaVentana::modelo, QStringLiteral("1"));
            teclado->setProperty("TextoInicial", QString());
        } else {
            pon_entrada(teclado, EntradaVentana::modelo, 2);
            teclado->setProperty("TextoInicial", m_textos[i]);
        }
        {
            // The modal window runs its own event loop, in which clicks on the form can still
            // arrive; clic_campo ignores them while this is set. The guard lowers it if the window
            // throws.
            m_tecladoAbierto = true;
            const auto cerrado = qScopeGuard([this] { m_tecladoAbierto = false; });
            muestra_modal(teclado);
        }
        // The window is still there after it closes, so its answers are read first and it is
        // deleted afterwards. Without a choice the box keeps its text.
        const bool eleccion = lee_salida(teclado, SalidaVentana::Eleccion).toBool();
        const QString resultado = lee_salida(teclado, SalidaVentana::Resultado1).toString();
        delete teclado;
        if (eleccion) {
            // The result follows the path of typed text: a change, then the leave checks, then the
            // focus on the box.
            cambia_texto(i, resultado);
            sale_campo(i);
            emit pide_foco(i);
            // The box's own leave checks run as the focus moves on.
            if (m_desc.teclado_numerico || m_desc.tab_tras_teclado)
                envia_teclas(QStringLiteral("{TAB}"));
        }
    });
}

bool FichaRegistro::sale_campo(int i)
{
    // False means that the amount was refused and the box restored, so the caller should not let
    // the focus go on.
    if (!comprueba_importe(i))
        return false;
    // A member that stores new records its own way has no row to find.
    if (i != 0 || !m_añadiendo || alta_propia())
        return true;
    pasa_por_alto([&] {
        const QString codigo = m_textos[0];
        // No code typed yet: there is nothing to look for, and the missing code is told on saving.
        if (codigo.isEmpty())
            return;
        // Looks through a recordset of its own, so that m_tabla does not move unless the code
        // turns out to exist.
        auto rs = m_base->openRecordset(m_desc.tabla, db::RecordsetType::Table);
        const db::TableDef def = m_base->tableDef(m_desc.tabla);
        if (!def.indexes.isEmpty())
            rs->setIndex(def.indexes.first().name);
        rs->seek(QStringLiteral("="), QVariantList { clave_de_texto(codigo) });
        if (rs->noMatch())
            return;
        // An existing code typed while adding shows that record.
        m_añadiendo = false;
        if (busca(clave_de_texto(codigo)))
            muestra_registro();
    });
    emit cambiado();
    return true;
}

void FichaRegistro::grupo(int g, bool habilitado)
{
    // Group 1 is what an empty form still offers, group 2 what is enabled during an edit or an
    // add. Another number changes nothing.
    if (g == 1) {
        m_botones[QStringLiteral("añadir")] = habilitado;
        m_botones[QStringLiteral("ayuda")] = habilitado;
        m_botones[QStringLiteral("salir")] = habilitado;
    } else if (g == 2) {
        m_botones[QStringLiteral("guardar")] = habilitado;
        m_botones[QStringLiteral("cancelar")] = habilitado;
    }
}

void FichaRegistro::habilita_controles(bool habilitado)
{
    // Sets everything alike, guardar, cancelar and the code box included, so callers put the
    // exceptions right afterwards with grupo and m_habilitados[0]. m_controles is what stops the
    // on-screen keyboard on an empty form.
    for (const QString& b : botones())
        m_botones[b] = habilitado;
    for (bool& h : m_habilitados)
        h = habilitado;
    m_controles = habilitado;
    habilita_extras(habilitado);
}

bool FichaRegistro::comprueba_derecho(const QString& derecho) const
{
    // An empty right means that the command is open to all users; nothing is asked and no message
    // shows.
    return derecho.isEmpty() || comprueba_acceso_o_avisa(derecho);
}

bool FichaRegistro::comprueba_derecho(const QString& derecho, bool guardando) const
{
    // The same rule for an empty right; guardando picks the check meant for saving, which
    // elimina_registro asks for as well.
    return derecho.isEmpty() || (guardando ? comprueba_acceso_para_guardar(derecho) : comprueba_acceso_o_avisa(derecho));
}

QVariant FichaRegistro::clave_de_texto(const QString& texto) const
{
    // The key has to have the type of the indexed column for a seek to match. It also undoes the
    // padding of codigo_lista: with a numeric key, the list text 0012 seeks 12.
    if (m_desc.clave_numerica)
        return QVariant(qlonglong(texto_a_long(texto)));
    return texto;
}

QString FichaRegistro::codigo_lista(const QVariant& valor) const
{
    // Pads only when the key is numeric and the description asks for it. The rows and
    // muestra_registro both build their codes here; muestra_registro finds the selected row by
    // comparing these texts, so they have to be made the same way.
    if (m_desc.clave_numerica && m_desc.rellena_lista)
        return formatea_valor(QVariant(qlonglong(db::toLong(valor))), std::nullopt, m_desc.ancho_codigo);
    return formatea_valor(valor);
}

bool FichaRegistro::busca(const QVariant& codigo, const QString& op)
{
    // A seek that finds nothing leaves the table without a current record:
    // the form goes back to the one it shows, so every command still works.
    QByteArray antes;
    // bookmark() can fail when there is no current record. The mark then stays empty and there is
    // nothing to go back to.
    try {
        antes = m_tabla->bookmark();
    } catch (const VqError&) {
    }
    // Order 0 is the code index itself, so the seek runs directly on it.
    if (m_orden == 0) {
        m_tabla->seek(op, QVariantList { codigo });
    } else {
        // In the name order the code is sought on the code index, and the
        // record found stays current in the name order.
        const db::TableDef def = m_base->tableDef(m_desc.tabla);
        const QString activo = m_tabla->index();
        m_tabla->setIndex(def.indexes.first().name);
        m_tabla->seek(op, QVariantList { codigo });
        const bool hallado = !m_tabla->noMatch();
        // The mark carries the record found from the code index to the one that was active. That
        // index is put back on a miss too, or the next and previous commands would follow another
        // order.
        const QByteArray marca = hallado ? m_tabla->bookmark() : QByteArray();
        m_tabla->setIndex(activo);
        if (hallado) {
            m_tabla->setBookmark(marca);
            return true;
        }
    }
    if (m_orden == 0 && !m_tabla->noMatch())
        return true;
    // Reached when nothing was found. If the earlier row cannot be restored either, the answer is
    // still false, without an error box.
    if (!antes.isEmpty()) {
        try {
            m_tabla->setBookmark(antes);
        } catch (const VqError&) {
        }
    }
    return false;
}

void FichaRegistro::limpia_pestaña_general()
{
    const bool antes = m_rellenando;
    // Keeps the clearing from counting as a change by the user. The earlier value is restored, not
    // just lowered, so a caller that was already filling goes on doing so.
    m_rellenando = true;
    for (int i = 0; i < num_campos(); ++i)
        pon_texto(i, QString());
    limpia_extras();
    m_rellenando = antes;
}

void FichaRegistro::limpia_todo()
{
    limpia_pestaña_general();
    limpia_otras_pestañas();
}

void FichaRegistro::muestra_vacia()
{
    m_incierto.reset();
    limpia_todo();
    // Disables everything first; grupo(1) then gives back añadir, ayuda and salir, the way out of
    // a table without records. ayuda goes off again when the description does not want it here.
    habilita_controles(false);
    m_modificado = false;
    m_añadiendo = false;
    grupo(1, true);
    if (!m_desc.ayuda_sin_registros)
        m_botones[QStringLiteral("ayuda")] = false;
}

QString FichaRegistro::muestra_valor(int i, const QVariant& valor) const
{
    switch (m_desc.campos[size_t(i)].tipo) {
    case TipoCampo::Importe:
        return formatea_valor(valor, int(estado().MonedaPrincipal));
    // A secret is never put in its box. escribe_campos skips the type as well, so the blank box
    // does not overwrite the stored value.
    case TipoCampo::Secreto:
        return {};
    default:
        return formatea_valor(valor);
    }
}

QVariant FichaRegistro::valor_campo(int i) const
{
    const QString& t = m_textos[i];
    // The filter is looked at before the type: an amount box bound to another kind of column is
    // still read as an amount, and given as a double.
    if (m_desc.campos[size_t(i)].filtro == FiltroTecla::Importe) {
        // The save refused a box that holds no figure before it wrote.
        const Currency importe = importe_campo(i).value_or(Currency());
        if (m_desc.campos[size_t(i)].tipo == TipoCampo::Importe)
            return QVariant::fromValue(importe);
        return importe.toDouble();
    }
    switch (m_desc.campos[size_t(i)].tipo) {
    case TipoCampo::Codigo:
        return clave_de_texto(t);
    case TipoCampo::Numero:
        return texto_a_double(t);
    // For a column of amounts whose box has no amount filter; the text goes through a double
    // before it becomes Currency.
    case TipoCampo::Importe:
        return QVariant::fromValue(Currency::fromDouble(texto_a_double(t)));
    case TipoCampo::Fecha:
        return texto_a_fecha(t);
    default:
        return t;
    }
}

void FichaRegistro::muestra_registro()
{
    m_incierto.reset();
    try {
        // A table without records has no row to read; the empty form takes over, with its own
        // button states.
        if (!m_hayRegistros) {
            muestra_vacia();
            emit cambiado();
            return;
        }
        // Raised during the filling, so that changes set off by the boxes do not mark the record
        // as modified.
        m_rellenando = true;
        limpia_otras_pestañas();
        for (int i = 0; i < num_campos(); ++i) {
            const CampoFicha& c = m_desc.campos[size_t(i)];
            // Boxes without a column are not touched here; muestra_extras can fill them from the
            // same row.
            if (!c.columna.isEmpty())
                pon_texto(i, muestra_valor(i, valor_columna(i)));
        }
        muestra_extras(*m_tabla);
        m_rellenando = false;
        // The image is what cambiado_por_otro compares on saving, and the bookmark is where
        // cancela_cambios returns after an add is dropped. Both have to belong to the row just
        // shown.
        m_mostrado = m_tabla->rowImage();
        m_marcador = m_tabla->bookmark();
        m_modificado = false;
        m_añadiendo = false;
        m_habilitados[0] = false;
        grupo(2, false);
        const QString codigo = codigo_lista(valor_columna(0));
        // Checks the range too, so the neighbours of the first and last row, or of -1, can be
        // tried without care. Upper and lower case count as equal.
        const auto es = [&](int r) {
            return r >= 0 && r < m_filas.size() && m_filas[r].codigo.compare(codigo, Qt::CaseInsensitive) == 0;
        };
        // After a save or a move the row is the selected one or beside it:
        // the whole list is searched only when it is not.
        const int antes = m_seleccionada;
        m_seleccionada = -1;
        // After a move from row 4 to the next record, 4 fails and 5 matches at the second try,
        // without reading the rest.
        for (const int r : { antes, antes + 1, antes - 1 })
            if (es(r)) {
                m_seleccionada = r;
                break;
            }
        // Stops at the first match, as the condition includes m_seleccionada. If no row matches it
        // stays at -1, no selection.
        for (int r = 0; m_seleccionada < 0 && r < m_filas.size(); ++r)
            if (es(r))
                m_seleccionada = r;
    } catch (const std::exception& e) {
        // The failure may come in the middle of the filling; with the flag left up, later edits
        // would not be marked.
        m_rellenando = false;
        muestra_error(e);
    }
    emit cambiado();
}

void FichaRegistro::carga_lista_registros()
{
    m_filas.clear();
    m_seleccionada = -1;
    // Goes up before the early return, so an emptied list counts as a new version too.
    ++m_versionLista;
    // A form that fills m_filas by itself returns true from lee_filas_lista, and the standard
    // query is skipped.
    if (!m_hayRegistros || lee_filas_lista(m_filas))
        return;
    const QString codigo = m_desc.campos[0].columna;
    const QString nombre = m_desc.campos[size_t(m_desc.campo_nombre)].columna;
    // One read of the listed columns in key order, as the list shows them.
    QString columnas = QStringLiteral("[%1], [%2]").arg(codigo, nombre);
    for (const int i : m_desc.campos_lista)
        columnas += QStringLiteral(", [%1]").arg(m_desc.campos[size_t(i)].columna);
    auto rs = m_base->openRecordset(
        QStringLiteral("SELECT %1 FROM [%2] ORDER BY [%3]").arg(columnas, m_desc.tabla, codigo),
        db::RecordsetType::Snapshot);
    m_filas.reserve(int(m_tabla->recordCount()));
    while (!rs->eof()) {
        FilaLista f { codigo_lista(rs->value(0)), muestra_valor(m_desc.campo_nombre, rs->value(1)), {} };
        for (int k = 0; k < int(m_desc.campos_lista.size()); ++k)
            f.resto << muestra_valor(m_desc.campos_lista[size_t(k)], rs->value(2 + k));
        m_filas.push_back(f);
        rs->moveNext();
    }
}

void FichaRegistro::actualiza_item_lista(bool nuevo, bool modificado)
{
    // The row is built from the boxes, with the code in the same form as the other rows, so saving
    // one record does not mean reading the list again.
    const QString codigo = codigo_lista(valor_campo(0));
    const QString nombre = m_textos[m_desc.campo_nombre];
    QStringList resto;
    for (const int i : m_desc.campos_lista)
        resto << m_textos[i];
    FilaLista fila { codigo, nombre, resto };
    completa_fila_lista(fila);
    ++m_versionLista;
    // A new row goes to the end, not to its place by key, until carga_lista_registros next reads
    // the list. It becomes the selected row, which is the first one muestra_registro tries.
    if (nuevo) {
        m_filas.push_back(fila);
        m_seleccionada = int(m_filas.size()) - 1;
    } else if (modificado && m_seleccionada >= 0 && m_seleccionada < m_filas.size()) {
        m_filas[m_seleccionada] = fila;
    }
}

bool FichaRegistro::comprueba_obligatorios(bool codigo)
{
    for (int i = 0; i < num_campos(); ++i) {
        const CampoFicha& c = m_desc.campos[size_t(i)];
        // Box 0 is checked just when codigo is true, that is, for a record being added. Blanks
        // count as filled, since the test is for an empty text.
        if (!c.obligatorio || (i == 0 && !codigo) || !m_textos[i].isEmpty())
            continue;
        avisa(c.etiqueta + QStringLiteral(". Campo a rellenar obligatorio."));
        emit pide_foco(i);
        return false;
    }
    // The form's own checks come last, so they can count on the required boxes being filled.
    return comprueba_extras();
}

// A box typed longer than its column takes is told, not cut; a value loaded
// longer than the box and left alone is written back as it was.
bool FichaRegistro::comprueba_longitudes()
{
    for (int i = 0; i < num_campos(); ++i) {
        const CampoFicha& c = m_desc.campos[size_t(i)];
        // A limit of 0 or less means none. With a limit of 10, a text loaded with 12 characters
        // passes while untouched, and is refused once changed to another of 11.
        if (c.longitud <= 0 || m_textos[i].size() <= c.longitud || m_textos[i] == m_cargados[i])
            continue;
        avisa(c.etiqueta + QStringLiteral(" admite como máximo %1 caracteres.").arg(c.longitud));
        emit pide_foco(i);
        return false;
    }
    return true;
}

void FichaRegistro::escribe_campos(db::Recordset& rs, bool nuevo)
{
    // Every field is written or none: a failing field cancels the update.
    for (int i = 0; i < num_campos(); ++i) {
        const CampoFicha& c = m_desc.campos[size_t(i)];
        // A box without a column has nowhere to go here and is left to escribe_extras; a secret is
        // left out because its box does not show the stored value.
        if (c.columna.isEmpty() || c.tipo == TipoCampo::Secreto)
            continue;
        if (i == 0 && !nuevo)
            continue; // a stored record keeps its code
        // The numbers in m_columnas belong to m_tabla. For another recordset the columns are found
        // by name.
        const int columna = &rs == m_tabla.get() ? m_columnas[size_t(i)] : -1;
        if (columna < 0)
            rs.setValue(c.columna, valor_campo(i));
        else if (nuevo)
            rs.setValue(columna, valor_campo(i));
        else
            rs.setChangedValue(columna, valor_campo(i)); // the row was checked as shown just before
    }
    // The extras go into the same pending update as the boxes, so they are written together with
    // it. The caller must have called addNew() or edit() first.
    escribe_extras(rs, nuevo);
    rs.update();
}

// The row as read again under the write lock against the row as shown.
bool FichaRegistro::cambiado_por_otro(db::Recordset& rs) const { return rs.rowImage() != m_mostrado; }

QVariant FichaRegistro::valor_columna(int i) const
{
    // Falls back to the column's name when its number has not been looked up.
    const int columna = size_t(i) < m_columnas.size() ? m_columnas[size_t(i)] : -1;
    return columna >= 0 ? m_tabla->value(columna) : m_tabla->value(m_desc.campos[size_t(i)].columna);
}

void FichaRegistro::aviso_conflicto() const
{
    avisa(QStringLiteral("Otro puesto ha modificado o eliminado ") + m_desc.palabra(5) + m_desc.palabra(2)
        + QStringLiteral("desde que se mostró. Pulse Actualizar para ver los datos guardados."));
}

QVariant FichaRegistro::siguiente() const
{
    // An empty proposal leaves the code for the person to type.
    if (!m_desc.propone_codigo)
        return QString();
    // One more than the highest code: with 41 as the maximum it gives 42, and an empty table,
    // whose maximum is null, gives 1. Nothing is reserved, so two terminals can be offered the
    // same code; añade checks it again.
    auto rs = m_base->openRecordset(
        QStringLiteral("SELECT MAX([%1]) FROM [%2]").arg(m_desc.campos[0].columna, m_desc.tabla),
        db::RecordsetType::Snapshot);
    const QVariant v = rs->eof() ? QVariant() : rs->value(0);
    if (v.isNull() || !v.isValid())
        return QStringLiteral("1");
    return formatea_valor(QVariant(qlonglong(db::toLong(v) + 1)));
}

FichaRegistro::Alta FichaRegistro::añade(const QVariant& codigo)
{
    // Opened before the code is looked for, so that the check, the record and its subrows belong
    // to one transaction.
    db::Transaction t(*m_base);
    auto rs = m_base->openRecordset(m_desc.tabla, db::RecordsetType::Table);
    const db::TableDef def = m_base->tableDef(m_desc.tabla);
    if (!def.indexes.isEmpty())
        rs->setIndex(def.indexes.first().name);
    // Uses a second recordset, so a code already taken is reported without having moved m_tabla or
    // started an addNew.
    rs->seek(QStringLiteral("="), QVariantList { codigo });
    if (!rs->noMatch())
        return Alta::CodigoTomado;
    m_tabla->addNew();
    try {
        escribe_campos(*m_tabla, true);
        // In the same transaction as the record: if a subrow fails, no record is left without its
        // subrows.
        guarda_subfilas(*m_base, codigo);
        t.commit();
    } catch (...) {
        // A failure before update() has finished leaves the new row pending in m_tabla, which
        // would get in the way of the next command. The error then goes on to the caller, which
        // shows it.
        if (m_tabla->editMode() != db::EditMode::None)
            m_tabla->cancelUpdate();
        throw;
    }
    return Alta::Hecha;
}

bool FichaRegistro::guarda_registro()
{
    // An amount box holding no figure stops the save, in words, before any
    // other check: nothing is stored as 0 for it.
    for (int i = 0; (m_modificado || m_añadiendo) && i < num_campos(); ++i)
        if (!comprueba_importe(i))
            return false;
    // The code is required just for an add, as box 0 is not written for a stored record.
    if (!comprueba_obligatorios(m_añadiendo) || !comprueba_longitudes()) {
        emit cambiado();
        return false;
    }
    bool hecho = false;
    try {
        if (m_incierto) {
            // The last save could not learn whether it was stored: asked
            // before anything is saved again, so that an add is never made
            // twice and a change stored already is no other terminal's.
            const std::optional<bool> guardado = desenlace_guardado_incierto(*m_base, m_incierto->commit,
                QStringLiteral("guardó ") + m_desc.palabra(5) + m_desc.palabra(2).trimmed(), m_desc.titulo);
            // Still unknown: nothing is saved and m_incierto stays, so the next attempt asks
            // again.
            if (!guardado) {
                emit cambiado();
                return false;
            }
            // Emptied before the outcome is used, so the same question is not asked twice.
            const GuardadoIncierto g = *std::exchange(m_incierto, std::nullopt);
            avisa_guardado_incierto(g.commit, *guardado);
            if (*guardado) {
                // The screen now stands for the stored row as it is; what
                // was changed on it since is saved on that row below.
                if (g.alta) {
                    // The add did reach the table, so the form leaves add mode here. What follows
                    // treats the record as stored and cannot insert it again.
                    pasa_por_alto([&] { actualiza_item_lista(true, false); });
                    m_hayRegistros = true;
                    m_añadiendo = false;
                    m_habilitados[0] = false;
                }
                // Compared below with the texts sent in that save. Example: an add with name A was
                // left unknown and the person then typed B. If it was stored, B goes as a change
                // to that row; if not, the add runs again with B.
                const QStringList textos = m_textos;
                m_tabla->setBookmark(g.marcador);
                // The image is read again from the stored row; with the old one, this form's own
                // save would look like another terminal's change.
                m_mostrado = m_tabla->rowImage();
                m_marcador = m_tabla->bookmark();
                if (textos == g.textos && extras_en_pantalla() == g.extras && m_cambios == g.cambios) {
                    m_modificado = false;
                    tras_guardar();
                    muestra_registro();
                    return true;
                }
                m_modificado = true;
            }
        }
        if (!m_añadiendo) {
            // Nothing to save counts as success, so a caller waiting for the save goes on.
            if (!m_modificado)
                return true;
            if (!comprueba_derecho(m_desc.derecho_cambiar, true))
                return false;
            db::Transaction t(*m_base);
            // The write lock goes before the box: while it waits for the
            // person, every other terminal's saves go on.
            try {
                // edit() takes the write lock. The comparison has to come after it, or another
                // terminal could change the row between the check and the write.
                m_tabla->edit();
            } catch (const std::exception& e) {
                if (!es_conflicto(e))
                    throw;
                t.rollback();
                aviso_conflicto();
                return false;
            }
            // The row differs from the one shown: writing now would wipe out the other terminal's
            // change, so the edit is dropped and the person's values stay on screen.
            if (cambiado_por_otro(*m_tabla)) {
                m_tabla->cancelUpdate();
                t.rollback();
                aviso_conflicto();
                return false;
            }
            try {
                escribe_campos(*m_tabla, false);
                guarda_subfilas(*m_base, valor_campo(0));
                t.commit();
            } catch (...) {
                // Leaves the table out of edit mode before the error goes on; after update() has
                // run there is nothing pending to cancel.
                if (m_tabla->editMode() != db::EditMode::None)
                    m_tabla->cancelUpdate();
                throw;
            }
            // The record is stored by now, so a failure in the list must not be reported as a
            // failed save.
            pasa_por_alto([&] { actualiza_item_lista(false, true); });
            m_modificado = false;
            grupo(2, false);
            guardado();
            tras_guardar();
            // Reads the row back, which also renews the remembered image; otherwise the next save
            // would take this one for a change by another terminal.
            muestra_registro();
            return true;
        }
        // Such a form stores the new record by itself in guarda_alta, with no check of the code
        // here; false leaves the add open.
        if (alta_propia()) {
            if (!guarda_alta()) {
                emit cambiado();
                return false;
            }
            muestra_registro();
            if (!AltaRapida.isEmpty() && m_desc.cierra_tras_alta_rapida)
                emit pide_cierre();
            emit cambiado();
            return true;
        }
        const QVariant codigo = valor_campo(0);
        switch (añade(codigo)) {
        case Alta::CodigoTomado:
            avisa(m_desc.texto_codigo_existe);
            // The refused code is replaced by a fresh proposal, or cleared, and the add goes on
            // with the other boxes as typed.
            pon_texto(0, m_desc.propone_codigo ? siguiente().toString() : QString());
            emit pide_foco(0);
            emit cambiado();
            return false;
        case Alta::Fallo:
            return false;
        case Alta::Hecha:
            break;
        }
        pasa_por_alto([&] { actualiza_item_lista(true, false); });
        m_hayRegistros = true;
        // Adding does not make the new row current, so the table is moved to it before
        // muestra_registro reads it.
        m_tabla->setBookmark(m_tabla->lastModified());
        tras_guardar();
        muestra_registro();
        hecho = true;
        if (!AltaRapida.isEmpty() && m_desc.cierra_tras_alta_rapida)
            emit pide_cierre();
    } catch (const VqError& e) {
        // Keeps what was sent and where its row would be: the last added row for an add, the
        // current one for a change. The next save, or the server's own notice, settles it by
        // these. An add made by guarda_alta is left out.
        if (e.numero() == db::dberr::CommitUnknown && !(m_añadiendo && alta_propia()))
            m_incierto = GuardadoIncierto { db::unknownCommitOf(e), m_añadiendo,
                m_añadiendo ? m_tabla->lastModified() : m_tabla->bookmark(), m_textos, extras_en_pantalla(),
                m_cambios };
        if (e.numero() == err::DuplicateKey) {
            // Taken by another terminal between the check and the write.
            avisa(m_desc.texto_codigo_existe);
        } else {
            muestra_error_guardado(e);
        }
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
    }
    emit cambiado();
    return hecho;
}

void FichaRegistro::cancela_cambios()
{
    try {
        if (m_añadiendo) {
            // The bookmark is that of the last record shown, so dropping an add returns to it.
            // Without records there is none, and the empty form comes back.
            if (m_hayRegistros) {
                m_tabla->setBookmark(m_marcador);
                m_añadiendo = false;
                muestra_registro();
            } else {
                muestra_vacia();
            }
        } else if (m_modificado) {
            // The texts typed are dropped by reading the current row again; nothing has been
            // written yet.
            m_modificado = false;
            muestra_registro();
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    emit cambiado();
}

void FichaRegistro::nuevo_registro()
{
    if (m_añadiendo)
        return;
    if (!comprueba_derecho(m_desc.derecho_añadir))
        return;
    if (pregunta_guardar_cambios())
        return;
    // The empty form had everything disabled; without this the boxes of the first record could not
    // be filled.
    if (!m_hayRegistros)
        habilita_controles(true);
    if (m_desc.alta_conserva_valores)
        limpia_otras_pestañas();
    else
        limpia_todo();
    // The starting values are not the person's changes, so they must not raise the counter or the
    // mark.
    m_rellenando = true;
    valores_nuevo();
    m_rellenando = false;
    m_añadiendo = true;
    m_habilitados[0] = true;
    grupo(2, true);
    // A proposal that fails leaves the box as it was, and the add goes on with a code typed by
    // hand.
    pasa_por_alto([&] {
        if (m_desc.propone_codigo)
            pon_texto(0, siguiente().toString());
    });
    // pon_texto noted the proposal as a loaded text, which comprueba_longitudes would let through
    // at any length. Cleared, the code is checked like a typed one.
    m_cargados[0].clear();
    emit pide_foco(0);
    emit cambiado();
}

void FichaRegistro::elimina_registro()
{
    if (m_añadiendo)
        return;
    if (!comprueba_derecho(m_desc.derecho_eliminar, true))
        return;
    try {
        // Word 10, when given, names the column that is compared with the protected values;
        // otherwise it is the code column. The value comes from the table, not from the box.
        const QString clave = m_desc.palabra(10).isEmpty() ? m_desc.campos[0].columna : m_desc.palabra(10);
        const QVariant guardado = m_tabla->value(clave);
        for (const QVariant& p : m_desc.protegidos) {
            // Numeric keys are compared as numbers, so the way either side is written does not
            // matter.
            const bool igual = m_desc.clave_numerica ? db::toLong(guardado) == db::toLong(p)
                                                     : db::toText(guardado) == p.toString();
            if (igual) {
                avisa(QStringLiteral("Imposible eliminar ") + m_desc.palabra(5) + m_desc.palabra(2)
                    + QStringLiteral("con este código."));
                return;
            }
        }
        // The form's own objections come before the question, so nobody confirms a deletion that
        // would then be refused; confirma_eliminacion can ask more after it.
        if (!puede_eliminar())
            return;
        const QString pregunta = QStringLiteral("Confirma la eliminación ") + m_desc.palabra(3) + m_desc.palabra(2)
            + u'\n' + m_textos[0] + QStringLiteral(" - ")
            + m_textos[m_desc.campo_confirmacion >= 0 ? m_desc.campo_confirmacion : m_desc.campo_nombre];
        if (msgBox(pregunta, MsgIcon::Question, MsgButtons::YesNo, m_desc.titulo) != MsgResult::Yes)
            return;
        if (!confirma_eliminacion())
            return;
        {
            db::Transaction t(*m_base);
            // Subrows first, while their record still exists, and both in one transaction: either
            // all of them go or none.
            elimina_subfilas(*m_base, guardado);
            m_tabla->deleteRecord();
            t.commit();
        }
        if (m_seleccionada >= 0 && m_seleccionada < m_filas.size())
            m_filas.removeAt(m_seleccionada);
        ++m_versionLista;
        m_seleccionada = -1;
        // The deleted row is no longer usable as the current one, so the form moves to its
        // neighbour. Deleting the first of three goes before the beginning, and moveNext then
        // lands on the former second.
        m_tabla->movePrevious();
        if (m_tabla->bof() && m_tabla->recordCount() > 0)
            m_tabla->moveNext();
        // With the last record gone, muestra_registro shows the empty form.
        if (m_tabla->recordCount() == 0)
            m_hayRegistros = false;
        muestra_registro();
    } catch (const VqError& e) {
        // The record had already gone or none was current: the boxes are cleared, without an error
        // box.
        if (e.numero() == err::NoCurrentRecord || e.numero() == db::dberr::RecordDeleted)
            limpia_todo();
        else
            muestra_error_guardado(e);
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
    }
    emit cambiado();
}

void FichaRegistro::mueve(int como)
{
    if (!m_hayRegistros || pregunta_guardar_cambios())
        return;
    pasa_por_alto([&] {
        db::Recordset& rs = *m_tabla;
        const QByteArray antes = rs.bookmark();
        // Passes over rows outside the form's set in the direction of travel, so first looks
        // forward and last looks backward. The tests for both ends come first, as en_conjunto
        // needs a current row.
        const auto salta = [&](bool adelante) {
            while (!rs.bof() && !rs.eof() && !en_conjunto(rs))
                adelante ? rs.moveNext() : rs.movePrevious();
        };
        switch (como) {
        case Primero:
            rs.moveFirst();
            salta(true);
            break;
        case Anterior:
            rs.movePrevious();
            salta(false);
            break;
        case Siguiente:
            // With records 1 to 5 of which 4 and 5 are outside the set, going on from 3 passes
            // both, reaches the end and returns to 3.
            rs.moveNext();
            salta(true);
            break;
        default:
            rs.moveLast();
            salta(false);
            break;
        }
        // Past either end of the set: the record shown stays.
        if (rs.bof() || rs.eof())
            rs.setBookmark(antes);
        muestra_registro();
    });
    emit cambiado();
}

void FichaRegistro::mueve_primer_registro() { mueve(Primero); }
void FichaRegistro::mueve_registro_anterior() { mueve(Anterior); }
void FichaRegistro::mueve_registro_siguiente() { mueve(Siguiente); }
void FichaRegistro::mueve_ultimo_registro() { mueve(Ultimo); }

bool FichaRegistro::pregunta_guardar_cambios()
{
    // The answer is about the command, not the save: true means stop, false means go on. With
    // nothing pending there is no question.
    if (!m_añadiendo && !m_modificado)
        return false;
    const MsgResult r = msgBox(m_desc.pregunta_guardar, MsgIcon::Question, MsgButtons::YesNoCancel, m_desc.titulo);
    if (r == MsgResult::Cancel)
        return true; // the user goes on editing: values and flags stay
    if (r == MsgResult::Yes) {
        // A save that cannot happen stops the command: the form stays in
        // edit with the user's values, and its message said why.
        if (!guarda_registro())
            return true;
        if (!m_desc.pregunta_corta) {
            pasa_por_alto([&] {
                // The code is read before the list is loaded again, so that the saved record can
                // be sought afterwards. The reload also puts a new row in its place by key.
                const QVariant codigo = m_tabla->value(m_desc.campos[0].columna);
                carga_lista_registros();
                // The command goes on from the saved record.
                if (busca(codigo))
                    muestra_registro();
            });
        }
    }
    // Reached after No as well as after a save. After No, the texts typed stay in the boxes until
    // a record is shown again.
    m_añadiendo = false;
    m_modificado = false;
    grupo(2, false);
    emit cambiado();
    return false;
}

void FichaRegistro::recarga_tabla()
{
    if (pregunta_guardar_cambios())
        return;
    try {
        // Closed and opened again, so the table, its column numbers and its index start afresh.
        if (m_tabla)
            m_tabla->close();
        abre_tabla();
    } catch (const std::exception& e) {
        services().setBusy(true);
        muestra_error(e);
        // Without a table no command can work, so the form asks to be closed.
        emit pide_cierre();
        return;
    }
    pasa_por_alto([&] {
        m_tabla->moveLast();
        m_hayRegistros = m_tabla->recordCount() != 0;
        if (m_hayRegistros) {
            // Looks for the code shown or the next one above: if another terminal deleted 7,
            // record 8 may appear. With none at or above it, the first record is shown.
            if (!busca(clave_de_texto(m_textos[0]), QStringLiteral(">=")))
                m_tabla->moveFirst();
        }
        muestra_registro();
    });
    emit cambiado();
}

void FichaRegistro::busca_registro()
{
    if (pregunta_guardar_cambios())
        return;
    try {
        QWidget* buscador = crea_formulario(QStringLiteral("frmBuscar"));
        pon_entrada(buscador, EntradaVentana::tabla, m_desc.tabla);
        pon_entrada(buscador, EntradaVentana::Campo1, m_desc.campos[0].columna);
        // The second column is the name unless the description gives another.
        pon_entrada(buscador, EntradaVentana::Campo2,
            m_desc.campo2_busqueda.isEmpty() ? m_desc.campos[size_t(m_desc.campo_nombre)].columna
                                             : m_desc.campo2_busqueda);
        if (m_desc.busca_por_nombre)
            pon_entrada(buscador, EntradaVentana::CampoBusqueda, m_desc.campos[size_t(m_desc.campo_nombre)].columna);
        pon_entrada(buscador, EntradaVentana::Actualiza, busqueda_actualiza());
        muestra_modal(buscador);
        const bool eleccion = lee_salida(buscador, SalidaVentana::Eleccion).toBool();
        const QString resultado = lee_salida(buscador, SalidaVentana::Resultado1).toString();
        delete buscador;
        // Runs before the record is sought, so whatever the form does on a choice is in place when
        // the record shows.
        if (eleccion)
            eleccion_busqueda();
        if (eleccion && m_hayRegistros && busca(clave_de_texto(resultado)))
            muestra_registro();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    emit cambiado();
}

void FichaRegistro::duplica_registro()
{
    if (m_desc.duplicado == EstiloDuplicado::Ninguno)
        return;
    if (!comprueba_derecho(m_desc.derecho_añadir))
        return;
    // This style turns the screen into an add that keeps its texts and gets a new code; nothing is
    // stored until the person saves. The other style asks for a code and stores the copy at once.
    if (m_desc.duplicado == EstiloDuplicado::AltaConValores) {
        if (m_añadiendo || pregunta_guardar_cambios())
            return;
        m_añadiendo = true;
        m_habilitados[0] = true;
        grupo(2, true);
        pasa_por_alto([&] { pon_texto(0, siguiente().toString()); });
        m_cargados[0].clear();
        emit pide_foco(0);
        emit cambiado();
        return;
    }
    // Raised just for this check, so that the form's own checks can tell a copy from an ordinary
    // save.
    m_duplicando = true;
    const bool completos = comprueba_obligatorios(m_añadiendo);
    m_duplicando = false;
    if (!completos) {
        emit cambiado();
        return;
    }
    try {
        const QString prompt = m_desc.pregunta_duplicado.isEmpty()
            ? QStringLiteral("Introduzca el código ") + m_desc.palabra(3) + m_desc.palabra(9) + m_desc.palabra(2)
            : m_desc.pregunta_duplicado;
        const QString propuesto = m_desc.propone_codigo_duplicado ? siguiente().toString() : QString();
        QString codigo;
        // Repeats until the code is acceptable or empty. Cancelling the box gives an empty code
        // too, and ends the command.
        for (;;) {
            const auto respuesta = services().inputBox(prompt, m_desc.titulo, propuesto);
            codigo = respuesta.value_or(QString());
            // Cut before it is checked: with a width of 4, 123456 becomes 1234, and that is the
            // code stored.
            if (m_desc.ancho_duplicado > 0)
                codigo = codigo.left(m_desc.ancho_duplicado);
            if (codigo.isEmpty() || !m_desc.duplicado_numerico || vb::isNumeric(codigo))
                break;
            avisa(QStringLiteral("Solo se permiten códigos numéricos"));
        }
        if (codigo.isEmpty())
            return;
        // añade writes from the boxes, so the new code has to be in box 0 first; the texts are
        // kept to put the old code back when the new one is taken. The copy takes what is on
        // screen, not the stored row.
        const QStringList antes = m_textos;
        pon_texto(0, codigo);
        if (añade(clave_de_texto(codigo)) == Alta::CodigoTomado) {
            m_textos = antes;
            avisa(QStringLiteral("Ya existe ") + m_desc.palabra(4) + m_desc.palabra(2)
                + QStringLiteral("con ese código."));
            emit cambiado();
            return;
        }
        // The copy gets its own list row.
        pasa_por_alto([&] { actualiza_item_lista(true, false); });
        m_hayRegistros = true;
        // The form goes on from the copy, not from the record it was made from.
        m_tabla->setBookmark(m_tabla->lastModified());
        tras_guardar();
        muestra_registro();
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
    }
    emit cambiado();
}

void FichaRegistro::cierra_ficha() { emit pide_cierre(); }

bool FichaRegistro::puede_cerrar()
{
    // Once closing has been accepted, a second request gets the same answer without a new
    // question.
    if (m_cerrando)
        return true;
    // A form that did not load has nothing to ask about. False keeps the window open, with the
    // person's values.
    if (m_cargada && pregunta_guardar_cambios())
        return false;
    m_cerrando = true;
    // A table that fails to close is told but does not hold the window open.
    try {
        if (m_tabla)
            m_tabla->close();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    return true;
}

void FichaRegistro::selecciona_fila(int fila)
{
    if (fila < 0 || fila >= m_filas.size() || pregunta_guardar_cambios())
        return;
    const FilaLista f = m_filas[fila];
    pasa_por_alto([&] {
        // The list holds the code as shown, perhaps padded; clave_de_texto turns it back into a
        // key.
        if (busca(clave_de_texto(f.codigo)))
            muestra_registro();
        else
            avisa(QStringLiteral("No se encontró ") + m_desc.palabra(5) + m_desc.palabra(2) + f.codigo
                + QStringLiteral(" - ") + f.nombre);
    });
    emit cambiado();
}

bool FichaRegistro::intro_ultimo_campo(int i)
{
    // False means that the key was not used here, so its ordinary effect can follow: this applies
    // to forms without full key handling and to boxes not marked as last.
    if (!m_desc.teclas_completas || i < 0 || i >= num_campos() || !m_desc.campos[size_t(i)].ultimo)
        return false;
    // The result is true whether or not anything was pending and whatever the answer or the
    // outcome of the save: the key has been dealt with.
    if (m_añadiendo || m_modificado) {
        const QString pregunta = QStringLiteral("¿Guardar los datos ") + m_desc.palabra(3) + m_desc.palabra(2)
            + QStringLiteral("actual?");
        if (msgBox(pregunta, MsgIcon::Question, MsgButtons::YesNo, m_desc.titulo) == MsgResult::Yes)
            guarda_registro();
    }
    return true;
}

} // namespace vq
