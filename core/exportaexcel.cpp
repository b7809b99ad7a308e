/*
 * Turns an item model's displayed cells into an .xlsx workbook. Both exports follow the same path:
 * open a temporary workbook beside the target, add the sheets, write the headers and then the rows
 * from top to bottom, and finally close the workbook and rename it over the target. Each cell
 * passes through one routine that picks number, date or text. Failures, returned or thrown, end in
 * the same message box and a false result.
 */
#include "core/exportaexcel.h"

#include "core/sistema.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/textoregistro.h"
#include "platform/error.h"
#include "platform/windowservices.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <filesystem>
#include <system_error>
#include <xlsxwriter.h>

namespace vq {

namespace {

    // A day-month-year text as a date; an invalid date otherwise.
    QDate fecha_de_texto(const QString& texto)
    {
        static const QRegularExpression re(QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{4})$"));
        const auto m = re.match(texto.trimmed());
        if (!m.hasMatch())
            return {};
        // The pattern checks only the shape; QDate rejects impossible days, so "31-02-2024" comes
        // back invalid and its cell is stored as text.
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    }

    // A number written the Spanish way ("1.234,5", "-7", "0,25"); codes with
    // leading zeros stay texts.
    std::optional<double> numero_de_texto(const QString& texto)
    {
        // Dots count only as full groups of three: "1.234,5" matches, while "1.23" and "007" do
        // not and remain text.
        static const QRegularExpression re(
            QStringLiteral("^-?(0|[1-9]\\d{0,2}(\\.\\d{3})+|[1-9]\\d*)(,\\d+)?$"));
        if (!re.match(texto).hasMatch())
            return std::nullopt;
        QString t = texto;
        // The grouping dots must go before the comma becomes a dot, or the decimal point would be
        // removed too: "1.234,5" becomes "1234,5", then "1234.5".
        t.remove(u'.');
        t.replace(u',', u'.');
        bool ok = false;
        const double n = t.toDouble(&ok);
        return ok ? std::optional<double>(n) : std::nullopt;
    }

    class LibroExcel {
    public:
        explicit LibroExcel(const QString& ruta)
            : m_destino(ruta_excel(ruta))
        {
            QDir().mkpath(QFileInfo(m_destino).absolutePath());
            // In the target's own folder, so the final rename stays within one file system.
            m_temporal = m_destino + QStringLiteral(".tmp");
            lxw_workbook_options opciones {};
            // In this mode the library keeps only the current row in memory, so cells must be
            // written in row order; going back to an earlier row does not work.
            opciones.constant_memory = LXW_TRUE;
            m_libro = workbook_new_opt(QFile::encodeName(m_temporal).constData(), &opciones);
            if (!m_libro)
                throw VqError(err::FileIo, motivo_fichero(m_destino, QStringLiteral("workbook_new_opt"), false));
            m_fecha = workbook_add_format(m_libro);
            format_set_num_format(m_fecha, "dd-mm-yyyy");
        }
        ~LibroExcel()
        {
            // Still set only when guarda was not reached, for instance after an exception while
            // writing; closing also frees the library's memory.
            if (m_libro)
                workbook_close(m_libro);
            // After a successful rename nothing is left under this name; in every other case this
            // drops the unfinished workbook.
            QFile::remove(m_temporal);
        }

        lxw_worksheet* hoja(int numero)
        {
            lxw_worksheet* h = nullptr;
            // Sheets are created in order, so asking for sheet 3 adds two empty ones before it.
            // Zero or a negative number gives the first sheet.
            for (int i = 0; i < std::max(1, numero); ++i)
                h = workbook_add_worksheet(m_libro, nullptr);
            return h;
        }

        void escribe(lxw_worksheet* h, int fila, int columna, const QVariant& valor)
        {
            const auto f = lxw_row_t(fila);
            const auto c = lxw_col_t(columna);
            // Nothing is written, so the cell stays empty instead of holding a zero or an empty
            // text.
            if (!valor.isValid() || valor.isNull())
                return;
            switch (valor.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Double:
                worksheet_write_number(h, f, c, valor.toDouble(), nullptr);
                return;
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                const QDate d = valor.toDate();
                escribe_fecha(h, f, c, d);
                return;
            }
            default:
                break;
            }
            // Currency is a registered type without a constant for the switch above. The exact
            // type check keeps out values that could merely be converted to it.
            if (valor.canConvert<Currency>() && valor.userType() == qMetaTypeId<Currency>()) {
                worksheet_write_number(h, f, c, valor.value<Currency>().toDouble(), nullptr);
                return;
            }
            // Whatever is left is judged by its text, so a string that reads as a date or a
            // Spanish number is stored as one.
            const QString texto = formatea_valor(valor);
            if (texto.isEmpty())
                return;
            if (const QDate d = fecha_de_texto(texto); d.isValid()) {
                escribe_fecha(h, f, c, d);
                return;
            }
            if (const auto n = numero_de_texto(texto)) {
                worksheet_write_number(h, f, c, *n, nullptr);
                return;
            }
            // The cell goes to the library as a C string and into the sheet's
            // XML: a NUL would end it there, and a control character XML
            // does not allow would make the workbook unreadable, so both are
            // blanks and the rest of the cell stays.
            worksheet_write_string(h, f, c, texto_para_xml(texto).toUtf8().constData(), nullptr);
        }

        // Saves the workbook and puts it in place of the target in one step,
        // so a workbook there before stays until the new one is whole; false
        // with the reason in *motivo when it could not be saved.
        bool guarda(QString* motivo)
        {
            const lxw_error r = workbook_close(m_libro);
            // The library frees the workbook even when closing fails, so the pointer is cleared at
            // once to keep the destructor from closing it again.
            m_libro = nullptr;
            if (r != LXW_NO_ERROR) {
                const bool escritura = r == LXW_ERROR_ZIP_FILE_OPERATION || r == LXW_ERROR_ZIP_FILE_ADD
                    || r == LXW_ERROR_ZIP_CLOSE;
                *motivo = motivo_fichero(m_destino, QString::fromUtf8(lxw_strerror(r)), escritura);
                return false;
            }
            std::error_code error;
            // Replaces an existing target; on failure the old workbook stays and the destructor
            // removes the temporary one.
            std::filesystem::rename(
                std::filesystem::path(QFile::encodeName(m_temporal).toStdString()),
                std::filesystem::path(QFile::encodeName(m_destino).toStdString()), error);
            if (error) {
                *motivo = motivo_fichero(m_destino, QString::fromStdString(error.message()), false);
                return false;
            }
            return true;
        }

    private:
        void escribe_fecha(lxw_worksheet* h, lxw_row_t f, lxw_col_t c, const QDate& d)
        {
            // Without this format the cell would show the bare serial number by which Excel stores
            // a date.
            lxw_datetime dt { d.year(), d.month(), d.day(), 0, 0, 0.0 };
            worksheet_write_datetime(h, f, c, &dt, m_fecha);
        }

        QString m_destino;
        QString m_temporal;
        lxw_workbook* m_libro = nullptr;
        lxw_format* m_fecha = nullptr;
    };

    QVariant dato_celda(const QAbstractItemModel& m, int fila, int columna)
    {
        return m.data(m.index(fila, columna), Qt::DisplayRole);
    }

    void escribe_cabeceras(LibroExcel& libro, lxw_worksheet* h, const QAbstractItemModel& m)
    {
        for (int c = 0; c < m.columnCount(); ++c)
            libro.escribe(h, 0, c, m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    }

    // A workbook that could not be saved, said in words that name it.
    bool libro_no_guardado(const QString& ruta, const QString& motivo)
    {
        // Ends the busy state before the box waits for an answer.
        services().setBusy(false);
        msgBox(QStringLiteral("No se ha podido guardar el libro de Excel «%1»: %2.")
                   .arg(QDir::toNativeSeparators(ruta_excel(ruta)), motivo),
            MsgIcon::Critical);
        return false;
    }

    QString motivo_de(const std::exception& e)
    {
        const auto* v = dynamic_cast<const VqError*>(&e);
        return v ? v->descripcion() : QString::fromUtf8(e.what());
    }

} // namespace

int cuenta_separadores(const QString& texto, const QString& separador)
{
    // Tells an empty text (-1) apart from one that has no separator (0).
    if (texto.isEmpty())
        return -1;
    return int(texto.count(separador));
}

QVariant convierte_fecha_excel(const QVariant& valor)
{
    const QString texto = valor.toString();
    if (cuenta_separadores(texto, QStringLiteral("-")) != 2)
        return valor;
    // Day and month change places: "5-3-2024" gives "03/05/2024". A text with two dashes that is
    // no real date returns as the original variant.
    const QDate d = fecha_de_texto(texto);
    if (!d.isValid())
        return valor;
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

QString ruta_excel(const QString& ruta)
{
    QString r = ruta_local(ruta);
    // "a.xls" gains an x, "a" gains the whole extension, and "a.csv" becomes "a.csv.xlsx". The
    // workbook and the failure message both take their name from here, so they agree.
    if (r.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return r;
    if (r.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return r + u'x';
    return r + QStringLiteral(".xlsx");
}

bool exporta_lista_excel(const QString& ruta, const QAbstractItemModel& lista, const ProgresoExcel& progreso, int hoja)
{
    const int filas = lista.rowCount();
    if (progreso)
        progreso(0, filas, true);
    bool guardado = false;
    QString motivo;
    // The workbook lives inside this block, so its temporary file is gone before any message is
    // shown.
    try {
        LibroExcel libro(ruta);
        lxw_worksheet* h = libro.hoja(hoja);
        escribe_cabeceras(libro, h, lista);
        // Model row r goes to sheet row r + 1, because row 0 holds the headers.
        for (int r = 0; r < filas; ++r) {
            for (int c = 0; c < lista.columnCount(); ++c)
                libro.escribe(h, r + 1, c, dato_celda(lista, r, c));
            if (progreso)
                progreso(r + 1, filas, true);
        }
        guardado = libro.guarda(&motivo);
    } catch (const std::exception& e) {
        escribe_causa_log(QStringLiteral("exporta_lista_excel"), e);
        motivo = motivo_de(e);
    }
    // Runs after success and failure alike, so the progress display is hidden before the failure
    // box can open.
    if (progreso)
        progreso(0, filas, false);
    return guardado || libro_no_guardado(ruta, motivo);
}

bool exporta_rejilla_excel(const QString& ruta, const QAbstractItemModel& rejilla)
{
    if (ruta.isEmpty()) {
        msgBox(QStringLiteral(" Falta la ruta del archivo de Excel."), MsgIcon::None, MsgButtons::Ok);
        return false;
    }
    QString motivo;
    try {
        LibroExcel libro(ruta);
        lxw_worksheet* h = libro.hoja(1);
        escribe_cabeceras(libro, h, rejilla);
        for (int r = 0; r < rejilla.rowCount(); ++r)
            for (int c = 0; c < rejilla.columnCount(); ++c)
                libro.escribe(h, r + 1, c, dato_celda(rejilla, r, c));
        // A failed save falls through to the same message as an exception, with its reason already
        // in motivo.
        if (libro.guarda(&motivo))
            return true;
    } catch (const std::exception& e) {
        escribe_causa_log(QStringLiteral("exporta_rejilla_excel"), e);
        motivo = motivo_de(e);
    }
    return libro_no_guardado(ruta, motivo);
}

} // namespace vq
