// The franchise client's JSON: the menu body of 5,000 articles written as
// compact text (target: under 100 ms), and a reply of about 1 MB read, beside
// QJsonDocument on the same text (aim: 3 times or less).
#include "bench/medida.h"
#include "integrations/jsonconverter.h"

#include <QJsonDocument>
#include <benchmark/benchmark.h>

using namespace vq::integraciones;

namespace {

// The content depends only on the number of articles, so each run writes and reads the same text.
// The values mix strings, numbers, booleans, a null and an empty string, to take the writer and
// the reader through different kinds of value.
Json carta_de_prueba(int articulos)
{
    Json lista = Json::array();
    for (int i = 0; i < articulos; ++i) {
        Json a = Json::object();
        a["Referencia"] = "REF" + std::to_string(i);
        a["Descripcion"] = texto_json(QStringLiteral("Caña de cerveza con limón nº %1").arg(i));
        // JSON does not allow raw control characters inside a string, so the line break makes the
        // writer escape, while the accents exercise text beyond ASCII.
        a["descripcionWeb"] = "Línea uno\r\nLínea dos";
        a["descripcionCortaWeb"] = nullptr;
        a["SubirImagen"] = true;
        a["imagen"] = "/opt/venquor/imagenes/art" + std::to_string(i) + ".png";
        // Spreads the articles over families 0 to 39: article 41 falls in family 1.
        a["Familia"] = i % 40;
        a["Impuesto"] = "10";
        a["Descripcion Corta"] = "Caña";
        a["PVP 1"] = "2.5";
        a["PVP 2"] = "2.75";
        a["PVP 3"] = "";
        // The fourteen flags of an article share one value: true for articles 0, 3, 6 and so on,
        // false for the rest.
        for (const char* n : { "gluten", "Pescado", "Huevos", "Frutos", "Cacahuetes", "Soja", "Sesamo", "Lacteos", "Apio",
                 "Crustaceos", "Mostaza", "Moluscos", "Azufre", "Altramuces" })
            a[n] = (i % 3) == 0;
        // a is built afresh on each pass, so its contents can be moved into the list instead of
        // copied.
        lista.push_back(std::move(a));
    }
    Json c = Json::object();
    c["numeroArticulos"] = articulos;
    c["Articulos"] = std::move(lista);
    return c;
}

void EscribeCarta5000(benchmark::State& state)
{
    // The menu is built outside the loop, so only the writing is timed.
    const Json c = carta_de_prueba(5000);
    for (auto _ : state)
        benchmark::DoNotOptimize(convierte_a_json(c));
}
BENCHMARK(EscribeCarta5000)->Unit(benchmark::kMillisecond);

QString respuesta_1mb()
{
    // Written on the first call and kept. Later calls return a QString that shares the same
    // characters, so both reading benchmarks work on one text without building it again.
    static const QString t = convierte_a_json(carta_de_prueba(1800));
    return t;
}

void LeeRespuesta1MB(benchmark::State& state)
{
    const QString t = respuesta_1mb();
    for (auto _ : state)
        benchmark::DoNotOptimize(analiza_json(t));
}
BENCHMARK(LeeRespuesta1MB)->Unit(benchmark::kMillisecond);

void LeeRespuesta1MBQt(benchmark::State& state)
{
    // Converted before the loop, so this benchmark times Qt's parsing alone. The comparison in
    // main converts inside the timed call instead.
    const QByteArray t = respuesta_1mb().toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(t));
}
BENCHMARK(LeeRespuesta1MBQt)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // This first call builds the kept text, so that work falls outside every timing below.
    const QString t = respuesta_1mb();
    std::printf("reply: %lld characters\n", static_cast<long long>(t.size()));
    const Json c = carta_de_prueba(5000);
    std::printf("menu of 5000 articles written: %.2f ms\n", vq::bench::mejor_ms([&] { convierte_a_json(c); }));
    // Qt reads from UTF-8 bytes: the conversion is counted on its side too.
    const double nuestro = vq::bench::mejor_ms([&] { analiza_json(t); }) / 1e3;
    // Both sides are divided by 1e3, from milliseconds to seconds, which leaves their ratio
    // unchanged.
    const double qt = vq::bench::mejor_ms([&] { QJsonDocument::fromJson(t.toUtf8()); }) / 1e3;
    vq::bench::informa("1 MB reply read, against QJsonDocument", nuestro, qt, 3);
    // The library takes its own flags out of the arguments here, after the measurements above, so
    // a benchmark filter does not affect those.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return vq::bench::resultado();
}
