/*
 * Checks the bytes of an electronic invoice against the schema embedded in the program and gives
 * either a valid result or one Spanish sentence for the person plus a technical detail. Each call
 * of comprueba_esquema_facturae unpacks and compiles the schema afresh, parses the bytes, then
 * validates the parsed document. Compiling and validating report through the same callback,
 * anota_primer_error, each into its own PrimerError. en_palabras turns what the parsing or the
 * validation left there into the sentence, while a schema that can't be compiled is answered
 * before the invoice is looked at.
 */
#include "integrations/esquemafacturae.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <memory>

namespace vq::integraciones {

namespace {
    // The order counts: the first name is the file handed to the schema parser, the other only has
    // to lie beside it under this very name.
    const char* const kEsquemas[] = { "Facturaev3_2_2.xsd", "xmldsig-core-schema.xsd" };

    // The first error libxml2 reports, with the element it is about.
    struct PrimerError {
        bool hay = false;
        int codigo = 0;
        int linea = 0;
        QString mensaje;
        QString elemento;
        QString padre;
        QString valor;
    };

    QString nombre_nodo(const xmlNode* n)
    {
        return n && n->name ? QString::fromUtf8(reinterpret_cast<const char*>(n->name)) : QString();
    }

    // Called by libxml2 for each error. Only the first is kept, because a precise one, such as a
    // value outside its enumeration, can be followed by a general one about the same element.
    // Warnings are passed over.
    void anota_primer_error(void* datos, xmlErrorPtr e)
    {
        auto* p = static_cast<PrimerError*>(datos);
        if (p->hay || !e || e->level < XML_ERR_ERROR)
            return;
        p->hay = true;
        p->codigo = e->code;
        p->linea = e->line;
        // Copied, since the message belongs to libxml2 and doesn't outlast its next error.
        p->mensaje = QString::fromUtf8(e->message ? e->message : "").trimmed();
        const auto* nodo = static_cast<const xmlNode*>(e->node);
        if (nodo && nodo->type == XML_ELEMENT_NODE) {
            p->elemento = nombre_nodo(nodo);
            // The root's parent is the document node, not an element, so for the root padre stays
            // empty and en_palabras leaves out "dentro de".
            p->padre = nodo->parent && nodo->parent->type == XML_ELEMENT_NODE ? nombre_nodo(nodo->parent) : QString();
            // A value is taken from leaf elements alone: for a container, xmlNodeGetContent would
            // join the texts of all its descendants.
            bool solo_texto = true;
            for (const xmlNode* h = nodo->children; h; h = h->next)
                solo_texto = solo_texto && h->type != XML_ELEMENT_NODE;
            if (solo_texto) {
                xmlChar* t = xmlNodeGetContent(nodo);
                p->valor = QString::fromUtf8(reinterpret_cast<const char*>(t));
                xmlFree(t);
            }
        }
    }

    // What the schema wanted, from libxml2's "Expected is ( {ns}Name )".
    QString esperado(const QString& mensaje)
    {
        // From "Expected is one of ( {ns}Uno, {ns}Dos )" it captures "Uno", the first name only. A
        // message without such a name gives the empty text.
        static const QRegularExpression re(
            QStringLiteral("Expected is(?: one of)? \\( ?(?:\\{[^}]*\\})?([A-Za-z0-9_]+)"));
        const auto m = re.match(mensaje);
        return m.hasMatch() ? m.captured(1) : QString();
    }

    QString en_palabras(const PrimerError& e)
    {
        // The file is not kept: its line would tell the person nothing.
        const QString donde = e.padre.isEmpty() ? QStringLiteral("«%1»").arg(e.elemento)
                                                : QStringLiteral("«%1» (dentro de «%2»)").arg(e.elemento, e.padre);
        const QString valor = QStringLiteral("el valor «%1» de %2").arg(e.valor, donde);
        switch (e.codigo) {
        case XML_SCHEMAV_CVC_ENUMERATION_VALID:
            return valor + QStringLiteral(" no es ninguno de los códigos que admite el formato.");
        case XML_SCHEMAV_CVC_MAXLENGTH_VALID:
            return valor + QStringLiteral(" es más largo de lo que admite el formato.");
        case XML_SCHEMAV_CVC_MINLENGTH_VALID:
            return valor + QStringLiteral(" es más corto de lo que admite el formato.");
        case XML_SCHEMAV_CVC_LENGTH_VALID:
            return valor + QStringLiteral(" no tiene la longitud que exige el formato.");
        case XML_SCHEMAV_CVC_PATTERN_VALID:
        case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1:
        case XML_SCHEMAV_CVC_TOTALDIGITS_VALID:
        case XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID:
            return valor + QStringLiteral(" no tiene la forma que exige el formato.");
        case XML_SCHEMAV_CVC_MININCLUSIVE_VALID:
        case XML_SCHEMAV_CVC_MAXINCLUSIVE_VALID:
            return valor + QStringLiteral(" está fuera de los límites que admite el formato.");
        // One code covers two cases, told apart by the message: with "Missing child" the element
        // reported is the container that lacks something, otherwise it is the misplaced element
        // itself.
        case XML_SCHEMAV_ELEMENT_CONTENT: {
            const QString falta = esperado(e.mensaje);
            if (e.mensaje.contains(QStringLiteral("Missing child")))
                return QStringLiteral("a %1 le falta el dato «%2».").arg(donde, falta);
            if (!falta.isEmpty())
                return QStringLiteral("%1 no va en ese lugar; el formato espera allí «%2».").arg(donde, falta);
            return QStringLiteral("%1 no va en ese lugar.").arg(donde);
        }
        default:
            // Also reached with codigo still 0, when the parse failed or the validator gave no
            // error of its own; no element is known then.
            if (e.elemento.isEmpty())
                return QStringLiteral("el fichero no es un documento XML válido.");
            return QStringLiteral("el contenido de %1 no es válido para el formato.").arg(donde);
        }
    }

    struct LiberaEsquema {
        void operator()(xmlSchema* s) const { xmlSchemaFree(s); }
    };
    struct LiberaDocumento {
        void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
    };
    struct LiberaContextoLectura {
        void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
    };

    // The schemas compiled into the program, laid out in a folder of their
    // own so that the relative import of the signature schema finds its
    // copy beside the main one.
    std::unique_ptr<xmlSchema, LiberaEsquema> lee_esquema(QString& fallo)
    {
        // The folder is deleted on return, so the schema has to be compiled, its import included,
        // before this function ends.
        QTemporaryDir carpeta;
        if (!carpeta.isValid()) {
            fallo = carpeta.errorString();
            return nullptr;
        }
        for (const char* nombre : kEsquemas) {
            QFile origen(QStringLiteral(":/facturae/") + QString::fromUtf8(nombre));
            // Both files close at the end of each turn, which flushes the copy before libxml2
            // opens it by path.
            QFile destino(carpeta.filePath(QString::fromUtf8(nombre)));
            if (!origen.open(QIODevice::ReadOnly) || !destino.open(QIODevice::WriteOnly)
                || destino.write(origen.readAll()) != origen.size()) {
                fallo = QStringLiteral("%1: %2 %3")
                            .arg(QString::fromUtf8(nombre), origen.errorString(), destino.errorString());
                return nullptr;
            }
        }
        const QByteArray ruta = QFile::encodeName(carpeta.filePath(QString::fromUtf8(kEsquemas[0])));
        xmlSchemaParserCtxtPtr ctx = xmlSchemaNewParserCtxt(ruta.constData());
        if (!ctx) {
            fallo = QStringLiteral("xmlSchemaNewParserCtxt");
            return nullptr;
        }
        PrimerError error;
        xmlSchemaSetParserStructuredErrors(ctx, anota_primer_error, &error);
        std::unique_ptr<xmlSchema, LiberaEsquema> esquema(xmlSchemaParse(ctx));
        // Freed whether or not the compilation worked; the schema is owned apart by the
        // unique_ptr.
        xmlSchemaFreeParserCtxt(ctx);
        if (!esquema)
            fallo = error.mensaje.isEmpty() ? QStringLiteral("xmlSchemaParse") : error.mensaje;
        return esquema;
    }
} // namespace

ComprobacionFacturae comprueba_esquema_facturae(const QByteArray& xml)
{
    ComprobacionFacturae r;
    xmlInitParser();
    QString fallo;
    const auto esquema = lee_esquema(fallo);
    if (!esquema) {
        r.esquema_leido = false;
        r.motivo = QStringLiteral("No se ha podido leer el esquema de Facturae 3.2.2 que se instala con el programa; "
                                  "reinstale el programa.");
        r.detalle = fallo;
        return r;
    }

    PrimerError error;
    std::unique_ptr<xmlParserCtxt, LiberaContextoLectura> lector(xmlNewParserCtxt());
    if (!lector) {
        r.motivo = QStringLiteral("No hay memoria para comprobar el fichero de la factura electrónica.");
        return r;
    }
    // No network access while parsing, and nothing printed by libxml2: the error is fetched from
    // the context below. "facturae.xml" is only a name for messages, no file is opened.
    std::unique_ptr<xmlDoc, LiberaDocumento> doc(xmlCtxtReadMemory(lector.get(), xml.constData(), int(xml.size()),
        "facturae.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) {
        const xmlError* e = xmlCtxtGetLastError(lector.get());
        error.hay = true;
        error.linea = e ? e->line : 0;
        error.mensaje = e && e->message ? QString::fromUtf8(e->message).trimmed() : QStringLiteral("xmlCtxtReadMemory");
    } else {
        xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(esquema.get());
        if (!v) {
            r.motivo = QStringLiteral("No hay memoria para comprobar el fichero de la factura electrónica.");
            return r;
        }
        xmlSchemaSetValidStructuredErrors(v, anota_primer_error, &error);
        const int resultado = xmlSchemaValidateDoc(v, doc.get());
        xmlSchemaFreeValidCtxt(v);
        // 0 means valid, a positive result a schema error, a negative one an internal failure. A
        // nonzero result without a noted error, say -1, still sets hay, so that the invoice
        // doesn't pass as valid.
        if (resultado == 0)
            error.hay = false;
        else if (!error.hay) {
            error.hay = true;
            error.mensaje = QStringLiteral("xmlSchemaValidateDoc: %1").arg(resultado);
        }
    }
    if (!error.hay) {
        r.valido = true;
        return r;
    }
    r.motivo = en_palabras(error);
    // en_palabras never returns an empty text, so index 0 exists: "el valor..." becomes "El
    // valor...", and a leading « stays as it is.
    r.motivo[0] = r.motivo[0].toUpper();
    r.detalle = QStringLiteral("línea %1: %2").arg(error.linea).arg(error.mensaje);
    return r;
}

} // namespace vq::integraciones
