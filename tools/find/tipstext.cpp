/*
 * Holds the program's own tips in the format that TipsText reads: a blank line, then a title line
 * and its text lines, once for each tip.
 */
#include "tools/find/tips.h"

namespace kalamo {

// The static is built on the first call only, and every caller gets a reference to the same
// string.
const QString &builtinTips()
{
    static const QString text = QString::fromUtf8(R"(
Tesztnézet egy gombnyomásra
Az F9 billentyűvel a dokumentum helyén azonnal megnézheted, hogyan mutat a lap a böngészőben. Mentened sem kell: a program a még el nem mentett szövegből ideiglenes állományt készít a dokumentum mappájában, így a képek és a stíluslapok is betöltődnek. Az F9 újbóli megnyomására visszakapod a szerkesztőt.

Élő előnézet a szerkesztő mellett
A Nézet menü élő előnézetét bekapcsolva a szerkesztő mellett folyamatosan látod a lapot, miközben gépelsz.

Címkék beszúrása a kijelölés köré
Jelölj ki egy szövegrészt, majd kattints például a Félkövér gombra (Ctrl+Shift+F): a program a kijelölés köré teszi a nyitó és a záró címkét. Kijelölés nélkül a kurzor a két címke közé kerül.

Felbukkanó beszúrási lista
A "<" karakter begépelése után felbukkan a gyakran használt címkék listája. A nyilakkal válassz, az Enter beszúrja a kiválasztott elemet.

Címke módosítása dupla kattintással
Kattints duplán egy címke nevére (például egy img vagy font címkében): a program felismeri a címkét, és megnyitja a hozzá tartozó párbeszédablakot a meglévő értékekkel. A módosítás után csak a címke változik, a párbeszédablak által nem ismert tulajdonságok megmaradnak.

Rövidítések
A Kódsablonok között megadott kulcsszót begépelve a Ctrl+W billentyűkombináció a kurzor előtti szót kibontja a teljes sablonná.

Sortörés és törhetetlen szóköz
A Ctrl+Enter sortörést (<br>), a Ctrl+Szóköz törhetetlen szóközt (&nbsp;) szúr be a kurzor helyére.

Keresés és csere
A Ctrl+F keres, a Ctrl+R cserél, az F3 pedig megkeresi a legutóbb keresett szöveg következő előfordulását. A csere reguláris kifejezésekkel is működik, ha bekapcsolod a "Reguláris kifejezés" jelölőnégyzetet.

Ugrás egy adott sorra
A Ctrl+G megnyomása után add meg a sor számát, és a kurzor azonnal oda ugrik.

Munkakörnyezetek
A Munkakörnyezet menüben elmentheted a megnyitott dokumentumokat, a kurzorok helyét, a könyvjelzőket és az eszköztárak elrendezését, majd később egyetlen lépésben visszatöltheted az egészet. Kilépéskor a program magától is elmenti az indítási munkakörnyezetet.

Táblázatok tervezése
A Táblázat szerkesztőfelület a dokumentumok alatt nyílik meg: a cellákba írt szöveget és a cellák formázását rácson szerkesztheted, a "Beszúr" gomb pedig elkészíti a táblázat HTML-kódját.

Új lap tündérrel
A Ctrl+Shift+N megnyitja az új HTML dokumentum tündérét: a webhely kiválasztása után néhány mező kitöltésével kész lapot kapsz a cím, a karakterkészlet, a színek és a margók beállításával.

Hivatkozások ellenőrzése
A Műveletek menü Ellenőrzés pontjában a program végignézi a dokumentum összes hivatkozását és képét, és a lap alján felsorolja a hibás vagy hiányzó címeket. Az eredménysorokból egyenesen a hibás hivatkozáshoz ugorhatsz.

Letöltési idő
A hivatkozás-ellenőrzés eredményeinél megnézheted, mekkora a lap a képeivel együtt, és mennyi idő alatt töltődik le különféle sebességű internetkapcsolatokon.

Helyesírás-ellenőrzés gépelés közben
A Beállítások ablakban bekapcsolhatod a gépelés közbeni helyesírás-ellenőrzést: a hibás szavakat a program aláhúzza, a jobb egérgombbal pedig javaslatokat kérhetsz.

Színlopás a képernyőről
A Színlopás paranccsal a képernyő bármely pontjának színét beszúrhatod a dokumentumba. A párbeszédablakok színgombjain a jobb egérgombbal kattintva közvetlenül a mezőbe is átveheted a színt.

Vágólapkezelő
A Vágólapkezelő a program futása alatt megjegyzi a vágólapra került szövegeket, így egy korábban kimásolt részletet is visszakereshetsz és beszúrhatsz.

FTP-feltöltés
Az FTP kapcsolat ablakában a kész lapokat közvetlenül feltöltheted a webkiszolgálóra. A program titkosított kapcsolattal próbálkozik először, és ellenőrzi a kiszolgáló tanúsítványát.

Súgó a kijelölt szóhoz
Ha a szerkesztőben kijelölsz egy szót, és megnyomod az F1 billentyűt, a program a Segítség eszköztáron kiválasztott oldalon (például a PHP kézikönyvben) rákeres a szóra.

Elveszett munka visszaállítása
A program a módosított dokumentumokról időnként biztonsági másolatot készít. Ha a program váratlanul leállna, a következő indításkor felajánlja a mentetlen változások visszaállítását.

Hasznos programok és címek kéznél
A bal oldali panel "Hasznos" lapján felveheted a gyakran használt programjaidat és webcímeidet, így egy kattintással elindíthatod őket, akár az aktuális dokumentummal együtt.
)");
    // The reference stays valid for the program's life because the string is a function-level
    // static.
    return text;
}

} // namespace kalamo
