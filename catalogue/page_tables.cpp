// The course's pages and videos: topic pages, example pages, chapter videos.
//
// Course content, meant to be edited: one entry per line, "[key] text" and the
// page's file. Titles are Windows Latin-1 bytes ("\xE1" is a with an acute
// accent); where a hex digit follows an escape, the literal is split
// ("v\xED" "as"). The checks at the end of this file refuse, at compile time,
// a table that breaks what the readers rely on: topic order and numbering,
// file names, title form and length.
#include "catalogue/page_tables.h"

#include <utility>

#include "catalogue/content_check.h"
#include "catalogue/file_names.h"
#include "catalogue/page_topics.h"
#include "catalogue/text.h"
#include "catalogue/topic_number.h"

namespace zq {
namespace {

// Topic page [1] and example page [115.1] show the same page, so both entries
// name this one text.
constexpr char lathe_page_file[] = "Q3E001.CMP";

}  // namespace

// clang-format off
constexpr PageEntry topic_pages[topic_page_count] = {
    {"[1] Torno", lathe_page_file},
    {"[2] Prensa", "Q3E002.CMP"},
    {"[3] M\xE1quina de moldeo por inyecci\xF3n", "Q3E003.CMP"},
    {"[4.1] Estructura de un sistema hidr\xE1ulico", "Q3E004A.CMP"},
    {"[4.2] Secci\xF3n de potencia hidr\xE1ulica", "Q3E004B.CMP"},
    {"[4.3] Diagrama de bloques de un sistema de control", "Q3E004C.CMP"},
    {"[6.1] Presi\xF3n hidrost\xE1tica (1)", "Q3E006A.CMP"},
    {"[6.2] Presi\xF3n hidrost\xE1tica (2)", "Q3E006B.CMP"},
    {"[6.3] Presi\xF3n hidrost\xE1tica (3)", "Q3E006C.CMP"},
    {"[7] Presi\xF3n debida a fuerzas externas", "Q3E007.CMP"},
    {"[8] Unidades de presi\xF3n", "Q3E008.CMP"},
    {"[9] Presi\xF3n absoluta y presi\xF3n relativa", "Q3E009.CMP"},
    {"[10] Compresibilidad de los l\xEDquidos", "Q3E010.CMP"},
    {"[11] Caudal volum\xE9trico", "Q3E011.CMP"},
    {"[12] Medici\xF3n de la presi\xF3n", "Q3E012.CMP"},
    {"[13] Medici\xF3n del caudal", "Q3E013.CMP"},
    {"[14] Ecuaci\xF3n de continuidad", "Q3E014.CMP"},
    {"[15] Velocidad del flujo en una tuber\xED" "a", "Q3E015.CMP"},
    {"[16] Ecuaci\xF3n de Bernoulli", "Q3E016.CMP"},
    {"[17] Relaci\xF3n entre presi\xF3n y caudal", "Q3E017.CMP"},
    {"[18] Potencia hidr\xE1ulica", "Q3E018.CMP"},
    {"[19] Rendimiento de un sistema hidr\xE1ulico", "Q3E019.CMP"},
    {"[20] Ley de Pascal", "Q3E020.CMP"},
    {"[21] Transmisi\xF3n de la fuerza", "Q3E021.CMP"},
    {"[22] Principio de la prensa hidr\xE1ulica", "Q3E022.CMP"},
    {"[23] Superficie del \xE9mbolo y superficie anular", "Q3E023.CMP"},
    {"[24] Trabajo en la transmisi\xF3n de la fuerza", "Q3E024.CMP"},
    {"[25.1] Transmisi\xF3n del desplazamiento (1)", "Q3E025A.CMP"},
    {"[25.2] Transmisi\xF3n del desplazamiento (2)", "Q3E025B.CMP"},
    {"[26.1] Transmisi\xF3n de la presi\xF3n (1)", "Q3E026A.CMP"},
    {"[26.2] Transmisi\xF3n de la presi\xF3n (2)", "Q3E026B.CMP"},
    {"[27] Multiplicador de presi\xF3n", "Q3E027.CMP"},
    {"[29] Cavitaci\xF3n", "Q3E029W.CMP"},
    {"[30] Velocidad cr\xEDtica y n\xFAmero de Reynolds", "Q3E030.CMP"},
    {"[31.1] Rozamiento, calor y p\xE9rdidas de presi\xF3n (1)", "Q3E031A.CMP"},
    {"[31.2] Rozamiento, calor y p\xE9rdidas de presi\xF3n (2)", "Q3E031B.CMP"},
    {"[32] Bomba de engranajes externos", "Q3E032.CMP"},
    {"[33] Bomba de engranajes internos", "Q3E033.CMP"},
    {"[34] Bomba de paletas", "Q3E034.CMP"},
    {"[35] Bomba de pistones axiales", "Q3E035.CMP"},
    {"[36] Bomba de pistones radiales", "Q3E036.CMP"},
    {"[37] Dep\xF3sito hidr\xE1ulico", "Q3E037.CMP"},
    {"[38] Filtros", "Q3E038.CMP"},
    {"[39] Refrigeraci\xF3n y calentamiento del fluido", "Q3E039.CMP"},
    {"[40] Fluidos hidr\xE1ulicos", "Q3E040.CMP"},
    {"[41] V\xE1lvulas: Funciones y clasificaci\xF3n", "Q3E041.CMP"},
    {"[42] V\xE1lvulas de asiento y v\xE1lvulas de corredera", "Q3E042.CMP"},
    {"[43] S\xEDmbolos de las v\xE1lvulas de v\xED" "as", "Q3E043.CMP"},
    {"[44] Tipos de accionamiento de las v\xE1lvulas", "Q3E044.CMP"},
    {"[45] V\xE1lvula de 2/2 v\xED" "as", "Q3E045.CMP"},
    {"[46] V\xE1lvula de 3/2 v\xED" "as", "Q3E046.CMP"},
    {"[47.1] V\xE1lvula de asiento de 3/2 v\xED" "as (1)", "Q3E047A.CMP"},
    {"[47.2] V\xE1lvula de asiento de 3/2 v\xED" "as (2)", "Q3E047B.CMP"},
    {"[48] Recubrimiento de las aristas de mando", "Q3E048.CMP"},
    {"[49] V\xE1lvula de asiento de 4/2 v\xED" "as", "Q3E049.CMP"},
    {"[50.1] V\xE1lvula de 4/3 v\xED" "as (1)", "Q3E050A.CMP"},
    {"[50.2] V\xE1lvula de 4/3 v\xED" "as (2)", "Q3E050B.CMP"},
    {"[51.1] Posiciones centrales de las v\xE1lvulas de 4/3 v\xED" "as (1)", "Q3E051A.CMP"},
    {"[51.2] Posiciones centrales de las v\xE1lvulas de 4/3 v\xED" "as (2)", "Q3E051B.CMP"},
    {"[53] V\xE1lvula de corredera de 4/2 v\xED" "as", "Q3E053W.CMP"},
    {"[54] V\xE1lvula de v\xED" "as pilotada", "Q3E054.CMP"},
    {"[55] V\xE1lvulas de bloqueo", "Q3E055.CMP"},
    {"[56.1] V\xE1lvula antirretorno (1)", "Q3E056A.CMP"},
    {"[56.2] V\xE1lvula antirretorno (2)", "Q3E056B.CMP"},
    {"[57.1] V\xE1lvula antirretorno desbloqueable (1)", "Q3E057A.CMP"},
    {"[57.2] V\xE1lvula antirretorno desbloqueable (2)", "Q3E057B.CMP"},
    {"[58] V\xE1lvula antirretorno doble desbloqueable", "Q3E058.CMP"},
    {"[59.1] Regulador de presi\xF3n de 2 v\xED" "as (1)", "Q3E059A.CMP"},
    {"[59.2] Regulador de presi\xF3n de 2 v\xED" "as (2)", "Q3E059B.CMP"},
    {"[59.3] Regulador de presi\xF3n de 2 v\xED" "as (3)", "Q3E059C.CMP"},
    {"[59.4] Regulador de presi\xF3n de 2 v\xED" "as (4)", "Q3E059D.CMP"},
    {"[59.5] Regulador de presi\xF3n de 2 v\xED" "as (5)", "Q3E059E.CMP"},
    {"[60] Regulador de presi\xF3n de 3 v\xED" "as", "Q3E060.CMP"},
    {"[61] V\xE1lvula limitadora de presi\xF3n", "Q3E061.CMP"},
    {"[62.1] V\xE1lvula limitadora de presi\xF3n pilotada (1)", "Q3E062A.CMP"},
    {"[62.2] V\xE1lvula limitadora de presi\xF3n pilotada (2)", "Q3E062B.CMP"},
    {"[62.3] V\xE1lvula limitadora de presi\xF3n pilotada (3)", "Q3E062C.CMP"},
    {"[62.4] V\xE1lvula limitadora de presi\xF3n pilotada (4)", "Q3E062D.CMP"},
    {"[63.1] V\xE1lvula limitadora de presi\xF3n como v\xE1lvula de seguridad (1)", "Q3E063A.CMP"},
    {"[63.2] V\xE1lvula limitadora de presi\xF3n como v\xE1lvula de seguridad (2)", "Q3E063B.CMP"},
    {"[63.3] V\xE1lvula limitadora de presi\xF3n como v\xE1lvula de seguridad (3)", "Q3E063C.CMP"},
    {"[64.1] V\xE1lvula de contrapresi\xF3n (1)", "Q3E064A.CMP"},
    {"[64.2] V\xE1lvula de contrapresi\xF3n (2)", "Q3E064B.CMP"},
    {"[65.1] V\xE1lvula de descarga (1)", "Q3E065A.CMP"},
    {"[65.2] V\xE1lvula de descarga (2)", "Q3E065B.CMP"},
    {"[66] V\xE1lvula de secuencia", "Q3E066W.CMP"},
    {"[67] V\xE1lvulas reguladoras de caudal", "Q3E067.CMP"},
    {"[68] V\xE1lvula de estrangulaci\xF3n", "Q3E068.CMP"},
    {"[69.1] V\xE1lvula de estrangulaci\xF3n y antirretorno (1)", "Q3E069A.CMP"},
    {"[69.2] V\xE1lvula de estrangulaci\xF3n y antirretorno (2)", "Q3E069B.CMP"},
    {"[70.1] V\xE1lvula reguladora de caudal de 2 v\xED" "as (1)", "Q3E070A.CMP"},
    {"[70.2] V\xE1lvula reguladora de caudal de 2 v\xED" "as (2)", "Q3E070B.CMP"},
    {"[71.1] V\xE1lvula reguladora de caudal de 3 v\xED" "as (1)", "Q3E071A.CMP"},
    {"[71.2] V\xE1lvula reguladora de caudal de 3 v\xED" "as (2)", "Q3E071B.CMP"},
    {"[72] Influencia de la viscosidad en el caudal", "Q3E072.CMP"},
    {"[73.1] Regulaci\xF3n del caudal en la entrada (1)", "Q3E073A.CMP"},
    {"[73.2] Regulaci\xF3n del caudal en la entrada (2)", "Q3E073B.CMP"},
    {"[74.1] Regulaci\xF3n del caudal en la salida (1)", "Q3E074A.CMP"},
    {"[74.2] Regulaci\xF3n del caudal en la salida (2)", "Q3E074B.CMP"},
    {"[75.1] Regulaci\xF3n del caudal en derivaci\xF3n (1)", "Q3E075A.CMP"},
    {"[75.2] Regulaci\xF3n del caudal en derivaci\xF3n (2)", "Q3E075B.CMP"},
    {"[76.1] Cilindro de simple efecto (1)", "Q3E076A.CMP"},
    {"[76.2] Cilindro de simple efecto (2)", "Q3E076B.CMP"},
    {"[76.3] Cilindro de simple efecto (3)", "Q3E076C.CMP"},
    {"[77.1] Cilindro de doble efecto (1)", "Q3E077A.CMP"},
    {"[77.2] Cilindro de doble efecto (2)", "Q3E077B.CMP"},
    {"[78.1] Amortiguaci\xF3n de final de carrera (1)", "Q3E078A.CMP"},
    {"[78.2] Amortiguaci\xF3n de final de carrera (2)", "Q3E078B.CMP"},
    {"[78.3] Amortiguaci\xF3n de final de carrera (3)", "Q3E078C.CMP"},
    {"[79.1] Cilindro de doble v\xE1stago (1)", "Q3E079A.CMP"},
    {"[79.2] Cilindro de doble v\xE1stago (2)", "Q3E079B.CMP"},
    {"[80.1] Cilindro telesc\xF3pico (1)", "Q3E080A.CMP"},
    {"[80.2] Cilindro telesc\xF3pico (2)", "Q3E080B.CMP"},
    {"[81] Juntas de los cilindros", "Q3E081.CMP"},
    {"[82] Fijaciones de los cilindros", "Q3E082.CMP"},
    {"[83.1] Pandeo del v\xE1stago (1)", "Q3E083A.CMP"},
    {"[83.2] Pandeo del v\xE1stago (2)", "Q3E083B.CMP"},
    {"[84] Motores hidr\xE1ulicos: Tipos constructivos", "Q3E084.CMP"},
    {"[85.1] Motor hidr\xE1ulico (1)", "Q3E085A.CMP"},
    {"[85.2] Motor hidr\xE1ulico (2)", "Q3E085B.CMP"},
    {"[86.1] Estructura del esquema de distribuci\xF3n", "Q3E086A.CMP"},
    {"[86.2] Designaci\xF3n de los componentes", "Q3E086B.CMP"},
    {"[87.1] Mando de un cilindro de simple efecto (1)", "Q3E087A.CMP"},
    {"[87.2] Mando de un cilindro de simple efecto (2)", "Q3E087B.CMP"},
    {"[88.1] Mando de un cilindro de doble efecto (1)", "Q3E088A.CMP"},
    {"[88.2] Mando de un cilindro de doble efecto (2)", "Q3E088B.CMP"},
    {"[89.1] Avance r\xE1pido y avance de trabajo (1)", "Q3E089A.CMP"},
    {"[89.2] Avance r\xE1pido y avance de trabajo (2)", "Q3E089B.CMP"},
    {"[90] Sincronizaci\xF3n de dos cilindros", "Q3E090.CMP"},
    {"[91] Diagrama espacio-fase", "Q3E091.CMP"},
    {"[92] Diagrama de funciones", "Q3E092.CMP"},
    {"[93] Tuber\xED" "as y racores", "Q3E093.CMP"},
    {"[94.1] Tubos flexibles (1)", "Q3E094A.CMP"},
    {"[94.2] Tubos flexibles (2)", "Q3E094B.CMP"},
    {"[95.1] Acumulador hidr\xE1ulico (1)", "Q3E095A.CMP"},
    {"[95.2] Acumulador hidr\xE1ulico (2)", "Q3E095B.CMP"},
    {"[96.1] Circuito con acumulador (1)", "Q3E096A.CMP"},
    {"[96.2] Circuito con acumulador (2)", "Q3E096B.CMP"},
    {"[97] Bloqueo de un cilindro", "Q3E097.CMP"},
    {"[98] Mando en funci\xF3n de la presi\xF3n mediante una v\xE1lvula de secuencia", "Q3E098.CMP"},
    {"[99] Circuito con regulador de presi\xF3n", "Q3E099.CMP"},
    {"[100] Descarga de la bomba en posici\xF3n central", "Q3E100.CMP"},
    {"[101.1] Circuito diferencial (1)", "Q3E101A.CMP"},
    {"[101.2] Circuito diferencial (2)", "Q3E101B.CMP"},
    {"[102] Circuito de dos presiones", "Q3E102.CMP"},
    {"[104] Puesta en marcha de un sistema hidr\xE1ulico", "Q3E104.CMP"},
    {"[105] Mantenimiento de sistemas hidr\xE1ulicos", "Q3E105.CMP"},
    {"[106] Localizaci\xF3n de aver\xED" "as", "Q3E106.CMP"},
    {"[119] Comida", "LUNCH.CMP"},
};

// Entries of one topic must share the text after the key and number at least three pages; their
// topics must lie in 107 to 117. Each file is "Q3EE", the topic minus 106 in two digits, the
// sub-number's letter and ".CMP": [107.1] gives "Q3EE01A.CMP". Entry [115.1] is the exception,
// naming the lathe text shared with topic page [1].
constexpr PageEntry example_pages[example_page_count] = {
    {"[107.1] Rectificadora horizontal (caudal de la bomba)", "Q3EE01A.CMP"},
    {"[107.2] Rectificadora horizontal (caudal de la bomba)", "Q3EE01B.CMP"},
    {"[107.3] Rectificadora horizontal (caudal de la bomba)", "Q3EE01C.CMP"},
    {"[107.4] Rectificadora horizontal (caudal de la bomba)", "Q3EE01D.CMP"},
    {"[107.5] Rectificadora horizontal (caudal de la bomba)", "Q3EE01E.CMP"},
    {"[108.1] Prensa de estampar (v\xE1lvula de 4/3 v\xED" "as)", "Q3EE02A.CMP"},
    {"[108.2] Prensa de estampar (v\xE1lvula de 4/3 v\xED" "as)", "Q3EE02B.CMP"},
    {"[108.3] Prensa de estampar (v\xE1lvula de 4/3 v\xED" "as)", "Q3EE02C.CMP"},
    {"[108.4] Prensa de estampar (v\xE1lvula de 4/3 v\xED" "as)", "Q3EE02D.CMP"},
    {"[109.1] M\xE1quina de moldeo por inyecci\xF3n (circuito con acumulador)", "Q3EE03A.CMP"},
    {"[109.2] M\xE1quina de moldeo por inyecci\xF3n (circuito con acumulador)", "Q3EE03B.CMP"},
    {"[109.3] M\xE1quina de moldeo por inyecci\xF3n (circuito con acumulador)", "Q3EE03C.CMP"},
    {"[109.4] M\xE1quina de moldeo por inyecci\xF3n (circuito con acumulador)", "Q3EE03D.CMP"},
    {"[109.5] M\xE1quina de moldeo por inyecci\xF3n (circuito con acumulador)", "Q3EE03E.CMP"},
    {"[109.6] M\xE1quina de moldeo por inyecci\xF3n (circuito con acumulador)", "Q3EE03F.CMP"},
    {"[110.1] Plataforma elevadora (v\xE1lvula antirretorno desbloqueable)", "Q3EE04A.CMP"},
    {"[110.2] Plataforma elevadora (v\xE1lvula antirretorno desbloqueable)", "Q3EE04B.CMP"},
    {"[110.3] Plataforma elevadora (v\xE1lvula antirretorno desbloqueable)", "Q3EE04C.CMP"},
    {"[111.1] Plegadora de chapa (v\xE1lvula de secuencia)", "Q3EE05A.CMP"},
    {"[111.2] Plegadora de chapa (v\xE1lvula de secuencia)", "Q3EE05B.CMP"},
    {"[111.3] Plegadora de chapa (v\xE1lvula de secuencia)", "Q3EE05C.CMP"},
    {"[111.4] Plegadora de chapa (v\xE1lvula de secuencia)", "Q3EE05D.CMP"},
    {"[112.1] Fresadora (regulaci\xF3n del caudal en la salida)", "Q3EE06A.CMP"},
    {"[112.2] Fresadora (regulaci\xF3n del caudal en la salida)", "Q3EE06B.CMP"},
    {"[112.3] Fresadora (regulaci\xF3n del caudal en la salida)", "Q3EE06C.CMP"},
    {"[113.1] Prensa de embutir (v\xE1lvula limitadora de presi\xF3n pilotada)", "Q3EE07A.CMP"},
    {"[113.2] Prensa de embutir (v\xE1lvula limitadora de presi\xF3n pilotada)", "Q3EE07B.CMP"},
    {"[113.3] Prensa de embutir (v\xE1lvula limitadora de presi\xF3n pilotada)", "Q3EE07C.CMP"},
    {"[113.4] Prensa de embutir (v\xE1lvula limitadora de presi\xF3n pilotada)", "Q3EE07D.CMP"},
    {"[114.1] Dispositivo de sujeci\xF3n de una fresadora (regulador de presi\xF3n de 3 v\xED" "as)", "Q3EE08A.CMP"},
    {"[114.2] Dispositivo de sujeci\xF3n de una fresadora (regulador de presi\xF3n de 3 v\xED" "as)", "Q3EE08B.CMP"},
    {"[114.3] Dispositivo de sujeci\xF3n de una fresadora (regulador de presi\xF3n de 3 v\xED" "as)", "Q3EE08C.CMP"},
    {"[115.1] Control de alimentaci\xF3n para un torno", lathe_page_file},
    {"[115.2] Control de alimentaci\xF3n para un torno", "Q3EE09B.CMP"},
    {"[115.3] Control de alimentaci\xF3n para un torno", "Q3EE09C.CMP"},
    {"[115.4] Control de alimentaci\xF3n para un torno", "Q3EE09D.CMP"},
    {"[116.1] Cinta transportadora (motor hidr\xE1ulico con v\xE1lvula de frenado)", "Q3EE10A.CMP"},
    {"[116.2] Cinta transportadora (motor hidr\xE1ulico con v\xE1lvula de frenado)", "Q3EE10B.CMP"},
    {"[116.3] Cinta transportadora (motor hidr\xE1ulico con v\xE1lvula de frenado)", "Q3EE10C.CMP"},
    {"[116.4] Cinta transportadora (motor hidr\xE1ulico con v\xE1lvula de frenado)", "Q3EE10D.CMP"},
    {"[117.1] Taladradora (reguladora de presi\xF3n)", "Q3EE11A.CMP"},
    {"[117.2] Taladradora (reguladora de presi\xF3n)", "Q3EE11B.CMP"},
    {"[117.3] Taladradora (reguladora de presi\xF3n)", "Q3EE11C.CMP"},
    {"[117.4] Taladradora (reguladora de presi\xF3n)", "Q3EE11D.CMP"},
    {"[117.5] Taladradora (reguladora de presi\xF3n)", "Q3EE11E.CMP"},
    {"[117.6] Taladradora (reguladora de presi\xF3n)", "Q3EE11F.CMP"},
    {"[117.7] Taladradora (reguladora de presi\xF3n)", "Q3EE11G.CMP"},
};

// Chapter keys must run 1, 2, 3 in table order with no sub-number, and each file is "CHAP", the
// key in two digits and ".AVI", as with [7] and "CHAP07.AVI".
constexpr PageEntry chapter_videos[chapter_video_count] = {
    {"[1] Introducci\xF3n a la hidr\xE1ulica", "CHAP01.AVI"},
    {"[2] Principios f\xEDsicos b\xE1sicos: L\xEDquidos sometidos a presi\xF3n", "CHAP02.AVI"},
    {"[3] Principios f\xEDsicos b\xE1sicos: La presi\xF3n y el caudal volum\xE9trico", "CHAP03.AVI"},
    {"[4] Principios f\xEDsicos b\xE1sicos: Transmisi\xF3n de fuerza y espacio", "CHAP04.AVI"},
    {"[5] Principios f\xEDsicos b\xE1sicos: La transmisi\xF3n de la presi\xF3n", "CHAP05.AVI"},
    {"[6] Principios f\xEDsicos b\xE1sicos: Tipos de flujos", "CHAP06.AVI"},
    {"[7] Esquema b\xE1sico de un sistema hidr\xE1ulico", "CHAP07.AVI"},
    {"[8] El grupo hidr\xE1ulico", "CHAP08.AVI"},
    {"[9] Grupos hidr\xE1ulicos", "CHAP09.AVI"},
    {"[10] V\xE1lvulas", "CHAP10.AVI"},
    {"[11] V\xE1lvulas: V\xE1lvulas de v\xED" "as", "CHAP11.AVI"},
    {"[12] V\xE1lvulas: V\xE1lvulas de bloqueo", "CHAP12.AVI"},
    {"[13] V\xE1lvulas: V\xE1lvulas reguladoras de presi\xF3n", "CHAP13.AVI"},
    {"[14] V\xE1lvulas: V\xE1lvulas reguladoras de caudal", "CHAP14.AVI"},
    {"[15] Esquema de distribuci\xF3n para sistemas hidr\xE1ulicos", "CHAP15.AVI"},
};
// clang-format on

// The topic number of every entry, read from its title when the module is
// compiled.
template <std::size_t count>
constexpr std::array<std::int32_t, count> topic_numbers_of(const PageEntry (&table)[count]) {
    // Value-initialised, so every slot holds a number before the loop fills it; entry i's topic
    // lands at index i, keeping the array parallel to the table.
    std::array<std::int32_t, count> topics{};
    for (std::size_t i = 0; i < count; ++i) topics[i] = topic_number(table[i].title);
    return topics;
}

// These arrays are constant-initialised, so topic_number runs on every title at compile time.
// check_key compares each value with the topic that title_key reads from the same title, so the
// two readings of a key must always agree.
constexpr std::array<std::int32_t, topic_page_count> topic_page_topics =
    topic_numbers_of(topic_pages);
constexpr std::array<std::int32_t, example_page_count> example_page_topics =
    topic_numbers_of(example_pages);
constexpr std::array<std::int32_t, chapter_video_count> chapter_video_topics =
    topic_numbers_of(chapter_videos);

namespace {

// Everything below runs only inside the compiler.

// A decimal number without leading zeros; -1 when there is none. Leaves p on
// the first character after it.
constexpr std::int32_t read_number(const char*& p) {
    // A leading zero is refused so each number has one spelling; this also refuses "0" itself, so
    // every topic and sub-number read is at least 1.
    if (!is_digit(*p) || *p == '0') return -1;
    std::int32_t value = 0;
    for (; is_digit(*p); ++p) {
        value = value * 10 + (*p - '0');
        // Capping at three digits keeps the topic spellable by append_number(…, 3) and stops a
        // long run of digits from growing the value further; the caller treats -1 as a malformed
        // key.
        if (value > 999) return -1;
    }
    return value;
}

// The key of a title written as "[" topic ("." sub) "] " text. sub is 0 when
// the key has no sub-number; valid is false for any other shape.
struct TitleKey {
    // The number before the dot, 1 to 999 when valid.
    std::int32_t topic;
    // The number after the dot, or 0 when the key has none.
    std::int32_t sub;
    // Points into the title just past "] ", at the text's first character, which is neither a
    // space nor the terminator.
    const char* text;
    // When false, the other fields are 0, 0 and null, and none of them may be relied on.
    bool valid;
};

constexpr TitleKey title_key(const char* title) {
    const TitleKey invalid{0, 0, nullptr, false};
    // Worked case: "[4.2] Secci…" gives topic 4, '.' then sub 2, then "] " and text pointing at
    // "Secci…"; "[04] x", "[4.] x" and "[4]x" are all refused.
    if (title[0] != '[') return invalid;
    const char* p = title + 1;
    const std::int32_t topic = read_number(p);
    if (topic < 0) return invalid;
    std::int32_t sub = 0;
    if (*p == '.') {
        ++p;
        sub = read_number(p);
        if (sub < 0) return invalid;
    }
    // The tests run left to right and stop at the first failure, so p[1] is read only after p[0]
    // proved to be ']' and p[2] only after p[1] proved to be a space; none of them reads past the
    // terminator.
    if (p[0] != ']' || p[1] != ' ' || p[2] == '\0' || p[2] == ' ') return invalid;
    return TitleKey{topic, sub, p + 2, true};
}

// Each table's longest title has exactly the length the course states: the
// player's title fields are laid out for it, and no title may be longer.
constexpr bool longest_title_is(const PageEntry* table, int count, int longest) {
    // Serves only as a flag that some title reaches the stated length exactly.
    const char* longest_found = nullptr;
    for (int i = 0; i < count; ++i) {
        // Counts bytes, so each escaped character such as "\xE1" counts as one.
        const int length = text_length(table[i].title);
        if (length > longest) broken("a title is longer than its table allows", table[i].title);
        if (length == longest) longest_found = table[i].title;
    }
    // A table whose titles are all shorter than stated also stops the build; its first title is
    // passed so the notes point at the table.
    if (longest_found == nullptr)
        broken("no title of this table reaches its stated longest length", table[0].title);
    return true;
}
// The stated maxima are byte lengths: 69 for topic pages, 81 for example pages and 66 for chapter
// videos. Editing a longest title, or adding a longer one, means changing the number here.
static_assert(longest_title_is(topic_pages, topic_page_count, 69));
static_assert(longest_title_is(example_pages, example_page_count, 81));
static_assert(longest_title_is(chapter_videos, chapter_video_count, 66));

// Room for the longest name built here, "Q3E004A.CMP" at 11 bytes, plus its terminator;
// zero-filling on creation keeps the text terminated as appends advance length.
struct NameText {
    char text[16];
    int length;
};

// Copies up to, but not including, the terminator, so successive appends join without gaps.
constexpr void append(NameText& name, const char* text) {
    while (*text != '\0') name.text[name.length++] = *text++;
}

// Writes exactly `digits` characters, padding with leading zeros: for value 4 and 3 digits scale
// starts at 100 and yields '0', '0', '4'. Higher digits beyond the width are dropped by the `%
// 10`.
constexpr void append_number(NameText& name, std::int32_t value, int digits) {
    std::int32_t scale = 1;
    for (int d = 1; d < digits; ++d) scale *= 10;
    for (; scale > 0; scale /= 10)
        name.text[name.length++] = static_cast<char>('0' + value / scale % 10);
}

// "A" for sub-number 1, "B" for 2, and so on; nothing without a sub-number.
constexpr void append_sub_letter(NameText& name, std::int32_t sub) {
    // Sub-number 2 gives 'B'; check_key has already tied sub-numbers to a topic's run of pages, so
    // they count up from 1 without gaps.
    if (sub > 0) name.text[name.length++] = static_cast<char>('A' + sub - 1);
}

constexpr NameText topic_page_file(const TitleKey& key) {
    NameText name{};
    // Topic 119 has a name of its own with no "Q3E" prefix, no digits and no letter.
    if (key.topic == 119) {
        append(name, "LUNCH.CMP");
        return name;
    }
    // For example, [4.2] builds "Q3E" + "004" + "B" + ".CMP", which is "Q3E004B.CMP".
    append(name, "Q3E");
    append_number(name, key.topic, 3);
    // Topics 29, 53 and 66 end in "W" instead of a sub-letter; all three are single pages, so no
    // letter is lost.
    if (key.topic == 29 || key.topic == 53 || key.topic == 66) {
        append(name, "W");
    } else {
        append_sub_letter(name, key.sub);
    }
    append(name, ".CMP");
    return name;
}

constexpr NameText example_page_file(const TitleKey& key) {
    NameText name{};
    append(name, "Q3EE");
    // Topic 107 maps to "01" and 117 to "11"; check_file_name refuses topics outside 107 to 117
    // before calling this, so the difference always fits two digits.
    append_number(name, key.topic - 106, 2);
    append_sub_letter(name, key.sub);
    append(name, ".CMP");
    return name;
}

constexpr NameText chapter_video_file(const TitleKey& key) {
    NameText name{};
    append(name, "CHAP");
    // Chapter 7 yields "CHAP07.AVI".
    append_number(name, key.topic, 2);
    append(name, ".AVI");
    return name;
}

// Each entry is checked in a constant evaluation of its own, so that a
// broken rule stops the build naming the table and the entry's index (and,
// with clang, its title) rather than only the rule.
enum class Table { topic_pages, example_pages, chapter_videos };

// A table's entries together with its parallel array of topic numbers, so the checks can treat all
// three tables alike.
struct TableView {
    // Points at the first entry of the table.
    const PageEntry* entries;
    // Parallel to entries: topics[i] belongs to entries[i].
    const std::int32_t* topics;
    // Number of entries, and thus the bound for both arrays.
    int count;
};

// Maps a table tag onto its arrays and count; chapter videos leave the switch and take the final
// return, so every path returns a view.
constexpr TableView view(Table table) {
    switch (table) {
        case Table::topic_pages:
            return {topic_pages, topic_page_topics.data(), topic_page_count};
        case Table::example_pages:
            return {example_pages, example_page_topics.data(), example_page_count};
        // Breaks out of the switch so the final return supplies this table's view.
        case Table::chapter_videos:
            break;
    }
    return {chapter_videos, chapter_video_topics.data(), chapter_video_count};
}

// Keys and topic numbers: the entry present, its title of the form
// "[key] text", its topic number the one in its key, never smaller than the
// one before, and a topic of k pages numbered .1 to .k (one page: no
// sub-number).
constexpr void check_key(const TableView& t, int i) {
    // Each check here runs on one entry but reads its neighbours' topics, so an entry's result
    // depends on the order of the whole table.
    const PageEntry& entry = t.entries[i];
    // Tested first, since title_key would read through a null title; with no title to show, the
    // index names the entry instead.
    if (entry.title == nullptr || entry.file == nullptr)
        broken("an entry lacks its title or its file", nullptr, static_cast<std::size_t>(i));
    const TitleKey key = title_key(entry.title);
    if (!key.valid) broken("a title is not of the form \"[key] text\"", entry.title);
    // Catches any disagreement between topic_number's reading and title_key's reading of the same
    // key.
    if (t.topics[i] != key.topic) broken("a title's topic number is not its key's", entry.title);
    // Checking each entry against the one before makes the whole table non-decreasing, so equal
    // topics always sit in one contiguous run.
    if (i > 0 && t.topics[i] < t.topics[i - 1])
        broken("a topic number is smaller than the one before", entry.title);
    // start and end bound the run of entries sharing this topic: [start, end).
    int start = i;
    while (start > 0 && t.topics[start - 1] == t.topics[i]) --start;
    int end = i + 1;
    while (end < t.count && t.topics[end] == t.topics[i]) ++end;
    // Worked case: topic pages [4.1] to [4.3] sit at indices 3 to 5, so for i = 4, start is 3 and
    // end is 6; the run has three pages and sub must be 4 - 3 + 1 = 2. A run of one needs sub 0,
    // so "[2.1]" alone fails.
    if (key.sub != (end - start == 1 ? 0 : i - start + 1))
        broken("the pages of a topic are not numbered .1 to .k (one page: no sub-number)",
               entry.title);
    // Example topics: at least three pages each, all with the same title text.
    if (t.entries == example_pages) {
        // Compared with the first page of the run, so a mismatch is reported at the first page
        // whose text differs.
        if (!same_text(key.text, title_key(t.entries[start].title).text))
            broken("a page of an example topic has another text than the topic's first",
                   entry.title);
        // Checked on every page of the run, so a short topic is reported at each of its pages.
        if (end - start < 3) broken("an example topic has fewer than three pages", entry.title);
    }
}

// Rebuilds the file name the key dictates and compares contents with the entry's file, so a name
// may be spelled anywhere as long as it matches.
constexpr void check_file_name(Table table, int i) {
    const PageEntry& entry = view(table).entries[i];
    const TitleKey key = title_key(entry.title);
    switch (table) {
        // Topic page [1] builds "Q3E001.CMP", matching the lathe text, so it needs no exception
        // here.
        case Table::topic_pages:
            if (!same_text(entry.file, topic_page_file(key).text))
                broken("a topic page's file name breaks the naming rules", entry.title);
            return;
        case Table::example_pages:
            // The generated name "Q3EE09A.CMP" would not match the shared lathe text; the
            // assertion at the end of this file checks that entry instead.
            if (key.topic == 115 && key.sub == 1) return;  // the lathe page, checked below
            // Must come before example_page_file is used, since its two-digit number relies on
            // this range.
            if (key.topic < 107 || key.topic > 117)
                broken("an example page's topic lies outside 107 to 117", entry.title);
            if (!same_text(entry.file, example_page_file(key).text))
                broken("an example page's file name breaks the naming rules", entry.title);
            return;
        case Table::chapter_videos:
            // Requires key i + 1 at index i, so the videos are numbered 1, 2, 3 without gaps or
            // repeats.
            if (key.topic != i + 1 || key.sub != 0)
                broken("the chapter videos are not numbered 1 to 15 in order", entry.title);
            if (!same_text(entry.file, chapter_video_file(key).text))
                broken("a chapter video's file name breaks the naming rules", entry.title);
            return;
    }
}

// Apart from the lathe page, no entry names the file of an entry before it
// (in its own table or an earlier one).
constexpr void check_file_is_its_own(Table table, int i) {
    // Compares the entry's file with every file in earlier tables and with the files before it in
    // its own table, so each pair of entries is compared once, by the later one.
    const PageEntry& entry = view(table).entries[i];
    // The list fixes the order of the tables; a table counts as earlier only when it comes before
    // this one in the list.
    for (Table earlier : {Table::topic_pages, Table::example_pages, Table::chapter_videos}) {
        const TableView t = view(earlier);
        // In the entry's own table only indices below i are compared; an earlier table is scanned
        // in full.
        const int until = earlier == table ? i : t.count;
        for (int j = 0; j < until; ++j) {
            const char* other = t.entries[j].file;
            // Names are compared by content, and the exemption by address: two entries that both
            // point at lathe_page_file pass, but a separate literal spelling "Q3E001.CMP" is still
            // refused.
            if (same_text(other, entry.file) &&
                !(other == lathe_page_file && entry.file == lathe_page_file))
                broken("an entry names the file of an earlier entry", entry.title);
        }
        // Tables after this one are never scanned; their entries compare against this one when
        // their own turn comes.
        if (earlier == table) return;
    }
}

// Returns true only when no rule breaks; a broken rule throws, ending the constant evaluation, so
// there is no false result.
constexpr bool entry_holds_the_rules(Table table, int i) {
    check_key(view(table), i);
    check_file_name(table, i);
    check_file_is_its_own(table, i);
    return true;
}

// One variable per table and index, each constant-initialised on its own, so a failure is reported
// at the instantiation carrying that table and index.
template <Table Of, std::size_t Index>
inline constexpr bool entry_checked = entry_holds_the_rules(Of, static_cast<int>(Index));

template <Table Of, std::size_t... Index>
constexpr bool all_entries_hold_the_rules(std::index_sequence<Index...>) {
    // Folds the variables of all indices into one value for the assertions below.
    return (entry_checked<Of, Index> && ...);
}
// make_index_sequence<count> covers indices 0 to count - 1, so every entry of each table is
// checked, and growing a table needs no change here.
static_assert(
    all_entries_hold_the_rules<Table::topic_pages>(std::make_index_sequence<topic_page_count>{}));
static_assert(all_entries_hold_the_rules<Table::example_pages>(
    std::make_index_sequence<example_page_count>{}));
static_assert(all_entries_hold_the_rules<Table::chapter_videos>(
    std::make_index_sequence<chapter_video_count>{}));

// Compares addresses, not contents: both entries must point at the one array, which is the case
// check_file_is_its_own lets through and check_file_name skips. Index 32 is the place of [115.1]
// in example_pages, so inserting example pages before it means changing the index.
static_assert(topic_pages[0].file == lathe_page_file && example_pages[32].file == lathe_page_file,
              "topic page [1] and example page [115.1] must name the one lathe page text");

}  // namespace
}  // namespace zq
