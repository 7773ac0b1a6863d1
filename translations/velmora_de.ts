<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>velmora::MessageTitle</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>velmora::OkCancelButtons</name>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>velmora::Palette</name>
    <message>
        <source>OR Gate</source>
        <translation>ODER-Gatter</translation>
    </message>
    <message>
        <source>OR Gate: its output is 1 when any input is 1.</source>
        <translation>ODER-Gatter: Sein Ausgang ist 1, wenn irgendein Eingang 1 ist.</translation>
    </message>
    <message>
        <source>NOR Gate</source>
        <translation>NOR-Gatter</translation>
    </message>
    <message>
        <source>NOR Gate: its output is 1 only when every input is 0.</source>
        <translation>NOR-Gatter: Sein Ausgang ist nur dann 1, wenn jeder Eingang 0 ist.</translation>
    </message>
    <message>
        <source>XOR Gate</source>
        <translation>XOR-Gatter</translation>
    </message>
    <message>
        <source>XOR Gate: its output is 1 when an odd number of its inputs are 1.</source>
        <translation>XOR-Gatter: Sein Ausgang ist 1, wenn eine ungerade Zahl seiner Eingänge 1 ist.</translation>
    </message>
    <message>
        <source>XNOR Gate</source>
        <translation>XNOR-Gatter</translation>
    </message>
    <message>
        <source>XNOR Gate: its output is 1 when an even number of its inputs are 1.</source>
        <translation>XNOR-Gatter: Sein Ausgang ist 1, wenn eine gerade Zahl seiner Eingänge 1 ist.</translation>
    </message>
    <message>
        <source>NOT Gate</source>
        <translation>NICHT-Gatter</translation>
    </message>
    <message>
        <source>NOT Gate: its output is the opposite of its input.</source>
        <translation>NICHT-Gatter: Sein Ausgang ist das Gegenteil seines Eingangs.</translation>
    </message>
    <message>
        <source>AND Gate</source>
        <translation>UND-Gatter</translation>
    </message>
    <message>
        <source>AND Gate: its output is 1 only when every input is 1.</source>
        <translation>UND-Gatter: Sein Ausgang ist nur dann 1, wenn jeder Eingang 1 ist.</translation>
    </message>
    <message>
        <source>NAND Gate</source>
        <translation>NAND-Gatter</translation>
    </message>
    <message>
        <source>NAND Gate: its output is 0 only when every input is 1.</source>
        <translation>NAND-Gatter: Sein Ausgang ist nur dann 0, wenn jeder Eingang 1 ist.</translation>
    </message>
    <message>
        <source>Tri-State Device</source>
        <translation>Tri-State-Baustein</translation>
    </message>
    <message>
        <source>Tri-State Device: passes its input on while enabled and lets go of the line otherwise, so that several can share a bus.</source>
        <translation>Tri-State-Baustein: Gibt seinen Eingang weiter, solange er freigegeben ist, und lässt die Leitung sonst los, sodass sich mehrere einen Bus teilen können.</translation>
    </message>
    <message>
        <source>RS Flip Flop</source>
        <translation>RS-Flipflop</translation>
    </message>
    <message>
        <source>RS Flip Flop: a stored bit that S sets to 1 and R resets to 0.</source>
        <translation>RS-Flipflop: Ein gespeichertes Bit, das S auf 1 setzt und R auf 0 zurücksetzt.</translation>
    </message>
    <message>
        <source>JK Flip Flop</source>
        <translation>JK-Flipflop</translation>
    </message>
    <message>
        <source>JK Flip Flop: at each clock edge J sets, K resets, and both together toggle the stored bit.</source>
        <translation>JK-Flipflop: Bei jeder Taktflanke setzt J, K setzt zurück, und beide zusammen kehren das gespeicherte Bit um.</translation>
    </message>
    <message>
        <source>D Flip Flop</source>
        <translation>D-Flipflop</translation>
    </message>
    <message>
        <source>D Flip Flop: stores its D input at each clock edge.</source>
        <translation>D-Flipflop: Speichert seinen D-Eingang bei jeder Taktflanke.</translation>
    </message>
    <message>
        <source>Memory Device</source>
        <translation>Speicherbaustein</translation>
    </message>
    <message>
        <source>Memory Device: a RAM or ROM of the size you choose, whose words you can edit.</source>
        <translation>Speicherbaustein: Ein RAM oder ROM in der gewählten Größe, dessen Wörter Sie bearbeiten können.</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>Schalter</translation>
    </message>
    <message>
        <source>Switch: a contact that joins its two pins when closed; to feed a value into a circuit use an Interactive Input.</source>
        <translation>Schalter: Ein Kontakt, der geschlossen seine beiden Pins verbindet; um einen Wert in eine Schaltung zu geben, nehmen Sie einen interaktiven Eingang.</translation>
    </message>
    <message>
        <source>Tag Device</source>
        <translation>Tag-Baustein</translation>
    </message>
    <message>
        <source>Tag Device: inside a macro, carries a line to or from a pin of the macro&apos;s outline.</source>
        <translation>Tag-Baustein: Führt in einem Makro eine Leitung zu einem Pin des Makro-Umrisses oder von ihm weg.</translation>
    </message>
    <message>
        <source>Sequence Generator</source>
        <translation>Folgegenerator</translation>
    </message>
    <message>
        <source>Sequence Generator: plays a pattern of bits you write, one bit per clock cycle.</source>
        <translation>Folgegenerator: Spielt ein von Ihnen geschriebenes Bitmuster ab, ein Bit je Taktzyklus.</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Takt</translation>
    </message>
    <message>
        <source>Clock: an output that goes 1 and 0 in turn while the circuit runs, to time it.</source>
        <translation>Takt: Ein Ausgang, der abwechselnd 1 und 0 wird, solange die Schaltung läuft, und sie so taktet.</translation>
    </message>
    <message>
        <source>Interactive Input</source>
        <translation>Interaktiver Eingang</translation>
    </message>
    <message>
        <source>Interactive Input: a 0 or 1 you flip with the hand (Object Interaction) while the circuit runs.</source>
        <translation>Interaktiver Eingang: Eine 0 oder 1, die Sie mit der Hand (Objektinteraktion) umschalten, während die Schaltung läuft.</translation>
    </message>
    <message>
        <source>Ground</source>
        <translation>Masse</translation>
    </message>
    <message>
        <source>Ground: a constant 0.</source>
        <translation>Masse: Eine feste 0.</translation>
    </message>
    <message>
        <source>Vcc</source>
        <translation>Vcc</translation>
    </message>
    <message>
        <source>Vcc: a constant 1.</source>
        <translation>Vcc: Eine feste 1.</translation>
    </message>
    <message>
        <source>LED</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>LED: lights when its input is 1.</source>
        <translation>LED: Leuchtet, wenn ihr Eingang 1 ist.</translation>
    </message>
    <message>
        <source>7 Segment LED</source>
        <translation>7-Segment-Anzeige</translation>
    </message>
    <message>
        <source>7 Segment LED: a digit whose seven segments light from seven inputs.</source>
        <translation>7-Segment-Anzeige: Eine Ziffer, deren sieben Segmente von sieben Eingängen leuchten.</translation>
    </message>
    <message>
        <source>Numeric Output</source>
        <translation>Zahlenanzeige</translation>
    </message>
    <message>
        <source>Numeric Output: shows 2 to 16 input lines as one binary, decimal or hexadecimal number.</source>
        <translation>Zahlenanzeige: Zeigt 2 bis 16 Eingangsleitungen als eine binäre, dezimale oder hexadezimale Zahl.</translation>
    </message>
    <message>
        <source>Annotation</source>
        <translation>Anmerkung</translation>
    </message>
    <message>
        <source>Annotation: a note of text on the canvas that takes no part in the circuit.</source>
        <translation>Anmerkung: Eine Textnotiz auf der Zeichenfläche, die nicht zur Schaltung gehört.</translation>
    </message>
    <message>
        <source>Wiring Tool</source>
        <translation>Verdrahtungswerkzeug</translation>
    </message>
    <message>
        <source>Wiring Tool: joins pins with wires; start on a free pin and end on another pin or on a wire.</source>
        <translation>Verdrahtungswerkzeug: Verbindet Pins mit Drähten; beginnen Sie an einem freien Pin und enden Sie an einem anderen Pin oder an einem Draht.</translation>
    </message>
</context>
<context>
    <name>velmora::TAnalyserForm</name>
    <message>
        <source>Logic History</source>
        <translation>Logikverlauf</translation>
    </message>
    <message>
        <source>Cycle 256 completed</source>
        <translation>Zyklus 256 abgeschlossen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Export VCD...</source>
        <translation>VCD e&amp;xportieren...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Highlight When Clock High</source>
        <translation>Bei hohem Takt &amp;hervorheben</translation>
    </message>
    <message>
        <source>&amp;Readable Layout</source>
        <translation>&amp;Lesbare Anordnung</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Help Topics...</source>
        <translation>&amp;Hilfethemen...</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>Toggle Display Mode</source>
        <translation>Anzeigeart umschalten</translation>
    </message>
    <message>
        <source>Cycle Length</source>
        <translation>Zykluslänge</translation>
    </message>
    <message>
        <source>Clock Cycle Range</source>
        <translation>Bereich der Taktzyklen</translation>
    </message>
    <message>
        <source>Cycle %1 completed</source>
        <translation>Zyklus %1 abgeschlossen</translation>
    </message>
    <message>
        <source>Export VCD</source>
        <translation>VCD exportieren</translation>
    </message>
    <message>
        <source>Value change dumps (*.vcd)</source>
        <translation>Wertänderungsprotokolle (*.vcd)</translation>
    </message>
    <message>
        <source>[untitled]</source>
        <translation>[unbenannt]</translation>
    </message>
</context>
<context>
    <name>velmora::TAssociateHelpDialog</name>
    <message>
        <source>Attach Datasheet</source>
        <translation>Datenblatt zuordnen</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>Web Page</source>
        <translation>Webseite</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Application Document</source>
        <translation>Anwendungsdokument</translation>
    </message>
    <message>
        <source>Context ID:</source>
        <translation>Kontext-ID:</translation>
    </message>
    <message>
        <source>Windows Help File</source>
        <translation>Windows-Hilfedatei</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Datasheet Source:</source>
        <translation>Quelle des Datenblatts:</translation>
    </message>
</context>
<context>
    <name>velmora::TChangeMemoryDialog</name>
    <message>
        <source>RAM</source>
        <translation>RAM</translation>
    </message>
    <message>
        <source>ROM</source>
        <translation>ROM</translation>
    </message>
    <message>
        <source>Select Memory Device</source>
        <translation>Speicherbaustein wählen</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Address Lines</source>
        <translation>Adressleitungen</translation>
    </message>
    <message>
        <source>Data Lines</source>
        <translation>Datenleitungen</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>Beispiel</translation>
    </message>
</context>
<context>
    <name>velmora::TCombinationalForm</name>
    <message>
        <source>Combinational Analysis</source>
        <translation>Kombinatorische Analyse</translation>
    </message>
    <message>
        <source>From &amp;Shown Level</source>
        <translation>Aus der &amp;gezeigten Ebene</translation>
    </message>
    <message>
        <source>Inputs: </source>
        <translation>Eingänge: </translation>
    </message>
    <message>
        <source>Outputs: </source>
        <translation>Ausgänge: </translation>
    </message>
    <message>
        <source>&amp;New Table</source>
        <translation>&amp;Neue Tabelle</translation>
    </message>
    <message>
        <source>Inputs/Outputs</source>
        <translation>Eingänge/Ausgänge</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>Ausdruck</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Karte</translation>
    </message>
    <message>
        <source>Build Circuit</source>
        <translation>Schaltung bauen</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>Ausgänge</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>Eingänge</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>As text (rows of 0, 1 and x):</source>
        <translation>Als Text (Zeilen aus 0, 1 und x):</translation>
    </message>
    <message>
        <source>&amp;Read Text</source>
        <translation>Text &amp;lesen</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Übernehmen</translation>
    </message>
    <message>
        <source>Sum of products</source>
        <translation>Summe von Produkten</translation>
    </message>
    <message>
        <source>Product of sums</source>
        <translation>Produkt von Summen</translation>
    </message>
    <message>
        <source>&amp;Build Circuit</source>
        <translation>Schaltung &amp;bauen</translation>
    </message>
    <message>
        <source>&amp;Insert Into Shown Level</source>
        <translation>In die gezeigte Ebene &amp;einfügen</translation>
    </message>
    <message>
        <source>The circuit opens as a new untitled circuit.</source>
        <translation>Die Schaltung öffnet sich als neue, unbenannte Schaltung.</translation>
    </message>
    <message>
        <source>The circuit goes below what the level shown holds, as one step that Undo takes back.</source>
        <translation>Die Schaltung kommt unter den Inhalt der gezeigten Ebene, als ein Schritt, den Rückgängig zurücknimmt.</translation>
    </message>
    <message>
        <source>AND, OR and NOT gates</source>
        <translation>UND-, ODER- und NICHT-Gatter</translation>
    </message>
    <message>
        <source>NAND gates only</source>
        <translation>Nur NAND-Gatter</translation>
    </message>
    <message>
        <source>NOR gates only</source>
        <translation>Nur NOR-Gatter</translation>
    </message>
</context>
<context>
    <name>velmora::TDatasheetPathDialog</name>
    <message>
        <source>The default Velmora path is searched first in an attempt to locate a datasheet.  If the search fails, the above search path is used.</source>
        <translation>Ein Datenblatt wird zuerst im Standardpfad von Velmora gesucht.  Bleibt die Suche erfolglos, wird der obige Suchpfad verwendet.</translation>
    </message>
    <message>
        <source>Datasheet Path</source>
        <translation>Datenblattpfad</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
</context>
<context>
    <name>velmora::TEditContentsDialog</name>
    <message>
        <source>Clear all memory contents?</source>
        <translation>Den gesamten Speicherinhalt löschen?</translation>
    </message>
    <message>
        <source>Memory Files (*.map)</source>
        <translation>Speicherdateien (*.map)</translation>
    </message>
    <message>
        <source>Binary</source>
        <translation>Binär</translation>
    </message>
    <message>
        <source>Hexadecimal</source>
        <translation>Hexadezimal</translation>
    </message>
    <message>
        <source>Open Memory Map</source>
        <translation>Speicherabbild öffnen</translation>
    </message>
    <message>
        <source>Save Memory Map</source>
        <translation>Speicherabbild speichern</translation>
    </message>
    <message>
        <source>Memory Contents</source>
        <translation>Speicherinhalt</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>C&amp;lear Memory</source>
        <translation>Speicher &amp;leeren</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Help Topics...</source>
        <translation>&amp;Hilfethemen...</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>velmora::TEditSequenceDialog</name>
    <message>
        <source>Bin</source>
        <translation>Bin</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>Edit Sequence</source>
        <translation>Folge bearbeiten</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>velmora::TEditSwitchDialog</name>
    <message>
        <source>Edit Switch Type</source>
        <translation>Schaltertyp bearbeiten</translation>
    </message>
    <message>
        <source>Types</source>
        <translation>Typen</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>Umschalter</translation>
    </message>
    <message>
        <source>Push To Make</source>
        <translation>Taster (Schließer)</translation>
    </message>
    <message>
        <source>Push To Break</source>
        <translation>Taster (Öffner)</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
</context>
<context>
    <name>velmora::TEditTextDialog</name>
    <message>
        <source>An annotation must have a text.</source>
        <translation>Eine Anmerkung muss einen Text haben.</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Overbar</source>
        <translation>Überstrich</translation>
    </message>
    <message>
        <source>Color...</source>
        <translation>Farbe...</translation>
    </message>
    <message>
        <source>Edit Text</source>
        <translation>Text bearbeiten</translation>
    </message>
    <message>
        <source>Change Text Size</source>
        <translation>Textgröße ändern</translation>
    </message>
    <message>
        <source>Clear Text</source>
        <translation>Text leeren</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Text - %1 points</source>
        <translation>Text - %1 Punkt</translation>
    </message>
</context>
<context>
    <name>velmora::TFileStatusDialog</name>
    <message>
        <source>File Status</source>
        <translation>Dateistatus</translation>
    </message>
</context>
<context>
    <name>velmora::TGridSetupDialog</name>
    <message>
        <source>Snap to grid</source>
        <translation>Am Raster ausrichten</translation>
    </message>
    <message>
        <source>Show grid</source>
        <translation>Raster anzeigen</translation>
    </message>
    <message>
        <source>Grid Setup</source>
        <translation>Rastereinstellungen</translation>
    </message>
    <message>
        <source>Grid Frequency:</source>
        <translation>Rasterabstand:</translation>
    </message>
    <message>
        <source>Display Frequency:</source>
        <translation>Anzeigeabstand:</translation>
    </message>
    <message>
        <source>Rotation Angle</source>
        <translation>Drehwinkel</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>velmora::THelpWindow</name>
    <message>
        <source>Velmora Help</source>
        <translation>Velmora-Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>&lt;h1&gt;Velmora Help&lt;/h1&gt;&lt;p&gt;There is no help page &quot;%1&quot;.&lt;/p&gt;</source>
        <translation>&lt;h1&gt;Velmora-Hilfe&lt;/h1&gt;&lt;p&gt;Es gibt keine Hilfeseite „%1“.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>velmora::TLanguageDialog</name>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>&amp;Sprache:</translation>
    </message>
    <message>
        <source>The language is applied when Velmora next starts.</source>
        <translation>Die Sprache gilt ab dem nächsten Start von Velmora.</translation>
    </message>
</context>
<context>
    <name>velmora::TMainForm</name>
    <message>
        <source>1 Hertz</source>
        <translation>1 Hertz</translation>
    </message>
    <message>
        <source>2 Hertz</source>
        <translation>2 Hertz</translation>
    </message>
    <message>
        <source>5 Hertz</source>
        <translation>5 Hertz</translation>
    </message>
    <message>
        <source>10 Hertz</source>
        <translation>10 Hertz</translation>
    </message>
    <message>
        <source>50 Hertz</source>
        <translation>50 Hertz</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New Circuit</source>
        <translation>&amp;Neue Schaltung</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>S&amp;ave As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Reopen</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Print Set&amp;up...</source>
        <translation>Druck&amp;einrichtung...</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>Druck&amp;vorschau...</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Cut</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>C&amp;opy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>E&amp;infügen</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Edit &amp;Label</source>
        <translation>&amp;Beschriftung bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>Alles &amp;markieren</translation>
    </message>
    <message>
        <source>&amp;Circuit</source>
        <translation>&amp;Schaltung</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Starten</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>S&amp;toppen</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>S&amp;tep Circuit</source>
        <translation>&amp;Einzelschritt</translation>
    </message>
    <message>
        <source>&amp;Flip Inputs With the Selector</source>
        <translation>Eingänge mit dem &amp;Objektwähler umschalten</translation>
    </message>
    <message>
        <source>&amp;Clock Speed</source>
        <translation>Takt&amp;frequenz</translation>
    </message>
    <message>
        <source>&amp;Half Clock Cycle</source>
        <translation>&amp;Halber Taktzyklus</translation>
    </message>
    <message>
        <source>&amp;Full Clock Cycle</source>
        <translation>&amp;Voller Taktzyklus</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Show Grid</source>
        <translation>&amp;Raster anzeigen</translation>
    </message>
    <message>
        <source>S&amp;nap To Grid</source>
        <translation>Am Raster &amp;ausrichten</translation>
    </message>
    <message>
        <source>&amp;Grid Setup...</source>
        <translation>Raster&amp;einstellungen...</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>Logic &amp;History...</source>
        <translation>Logik&amp;verlauf...</translation>
    </message>
    <message>
        <source>&amp;Template Editor...</source>
        <translation>Vorlagen&amp;editor...</translation>
    </message>
    <message>
        <source>&amp;Combinational Analysis...</source>
        <translation>&amp;Kombinatorische Analyse...</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Attach Datasheet...</source>
        <translation>Datenblatt &amp;zuordnen...</translation>
    </message>
    <message>
        <source>&amp;Name Macro...</source>
        <translation>Makro &amp;benennen...</translation>
    </message>
    <message>
        <source>&amp;Set Datasheet Path...</source>
        <translation>Datenblatt&amp;pfad festlegen...</translation>
    </message>
    <message>
        <source>&amp;Language...</source>
        <translation>&amp;Sprache...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Help Topics...</source>
        <translation>&amp;Hilfethemen...</translation>
    </message>
    <message>
        <source>&amp;Examples</source>
        <translation>&amp;Beispiele</translation>
    </message>
    <message>
        <source>Show the example circuits in the Parts Centre</source>
        <translation>Die Beispielschaltungen in der Bauteilzentrale zeigen</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Info...</translation>
    </message>
    <message>
        <source>File and Edit</source>
        <translation>Datei und Bearbeiten</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>Modes</source>
        <translation>Modi</translation>
    </message>
    <message>
        <source>Object Selector</source>
        <translation>Objektwähler</translation>
    </message>
    <message>
        <source>Object Interaction</source>
        <translation>Objektinteraktion</translation>
    </message>
    <message>
        <source>Logic Probe</source>
        <translation>Logiktester</translation>
    </message>
    <message>
        <source>Parts</source>
        <translation>Bauteile</translation>
    </message>
    <message>
        <source>Parts Centre</source>
        <translation>Bauteilzentrale</translation>
    </message>
    <message>
        <source>Show Parts Centre</source>
        <translation>Bauteilzentrale zeigen</translation>
    </message>
    <message>
        <source>Close Macro</source>
        <translation>Makro schließen</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>&amp;Red</source>
        <translation>&amp;Rot</translation>
    </message>
    <message>
        <source>&amp;Green</source>
        <translation>&amp;Grün</translation>
    </message>
    <message>
        <source>&amp;Yellow</source>
        <translation>G&amp;elb</translation>
    </message>
    <message>
        <source>&amp;Blue</source>
        <translation>&amp;Blau</translation>
    </message>
    <message>
        <source>&amp;White</source>
        <translation>&amp;Weiß</translation>
    </message>
    <message>
        <source>&amp;Left</source>
        <translation>&amp;Links</translation>
    </message>
    <message>
        <source>&amp;Right</source>
        <translation>&amp;Rechts</translation>
    </message>
    <message>
        <source>&amp;Top</source>
        <translation>&amp;Oben</translation>
    </message>
    <message>
        <source>&amp;Bottom</source>
        <translation>&amp;Unten</translation>
    </message>
    <message>
        <source>&amp;Inputs</source>
        <translation>Ei&amp;ngänge</translation>
    </message>
    <message>
        <source>&amp;2 - Two</source>
        <translation>&amp;2 - Zwei</translation>
    </message>
    <message>
        <source>&amp;3 - Three</source>
        <translation>&amp;3 - Drei</translation>
    </message>
    <message>
        <source>&amp;4 - Four</source>
        <translation>&amp;4 - Vier</translation>
    </message>
    <message>
        <source>Edit &amp;Memory Contents...</source>
        <translation>&amp;Speicherinhalt bearbeiten...</translation>
    </message>
    <message>
        <source>&amp;Edit Annotation...</source>
        <translation>Anmerkung &amp;bearbeiten...</translation>
    </message>
    <message>
        <source>&amp;Name Macro</source>
        <translation>&amp;Makro benennen</translation>
    </message>
    <message>
        <source>&amp;Edit Sequence...</source>
        <translation>&amp;Folge bearbeiten...</translation>
    </message>
    <message>
        <source>&amp;Edit Macro...</source>
        <translation>Makro b&amp;earbeiten...</translation>
    </message>
    <message>
        <source>&amp;View Datasheet...</source>
        <translation>&amp;Datenblatt anzeigen...</translation>
    </message>
    <message>
        <source>C&amp;hange Color</source>
        <translation>Fa&amp;rbe ändern</translation>
    </message>
    <message>
        <source>&amp;Custom...</source>
        <translation>Ben&amp;utzerdefiniert...</translation>
    </message>
    <message>
        <source>&amp;Set Switch Type...</source>
        <translation>Sc&amp;haltertyp festlegen...</translation>
    </message>
    <message>
        <source>&amp;Text...</source>
        <translation>&amp;Text...</translation>
    </message>
    <message>
        <source>Text &amp;Style</source>
        <translation>Te&amp;xtlage</translation>
    </message>
    <message>
        <source>C&amp;ommon</source>
        <translation>&amp;Gemeinsamer Anschluss</translation>
    </message>
    <message>
        <source>&amp;Cathode</source>
        <translation>&amp;Kathode</translation>
    </message>
    <message>
        <source>&amp;Anode</source>
        <translation>&amp;Anode</translation>
    </message>
    <message>
        <source>Properties...</source>
        <translation>Eigenschaften...</translation>
    </message>
    <message>
        <source>Add to Logic &amp;History</source>
        <translation>Zum Logik&amp;verlauf hinzufügen</translation>
    </message>
    <message>
        <source>Pulse &amp;Input</source>
        <translation>Eingang &amp;pulsen</translation>
    </message>
    <message>
        <source>T&amp;ag Text Style</source>
        <translation>&amp;Textlage des Tags</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this object?</source>
        <translation>Wollen Sie dieses Objekt wirklich löschen?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all of the selected objects?</source>
        <translation>Wollen Sie wirklich alle gewählten Objekte löschen?</translation>
    </message>
    <message>
        <source>&amp;Export Picture...</source>
        <translation>Bild e&amp;xportieren...</translation>
    </message>
    <message>
        <source>Export Picture</source>
        <translation>Bild exportieren</translation>
    </message>
    <message>
        <source>Export &amp;Verilog...</source>
        <translation>Ve&amp;rilog exportieren...</translation>
    </message>
    <message>
        <source>Export Verilog</source>
        <translation>Verilog exportieren</translation>
    </message>
    <message>
        <source>Verilog (*.v)</source>
        <translation>Verilog (*.v)</translation>
    </message>
    <message>
        <source>Circuit has changed, save current circuit?</source>
        <translation>Die Schaltung wurde geändert. Aktuelle Schaltung speichern?</translation>
    </message>
    <message>
        <source>This action will save to file the circuit at its current level, not its root level.  Do you want to proceed?</source>
        <translation>Hiermit wird die Schaltung auf ihrer aktuellen Ebene in eine Datei gespeichert, nicht auf ihrer obersten Ebene.  Wollen Sie fortfahren?</translation>
    </message>
    <message>
        <source>Place devices from the palette, wire free pins by dragging, press Run (%1)</source>
        <translation>Bausteine aus der Palette platzieren, freie Pins durch Ziehen verdrahten, Starten drücken (%1)</translation>
    </message>
    <message>
        <source>My Library</source>
        <translation>Meine Bibliothek</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Use the left mouse button to begin wiring</source>
        <translation>Mit der linken Maustaste beginnen Sie zu verdrahten</translation>
    </message>
    <message>
        <source>Use the left mouse button to finish wiring</source>
        <translation>Mit der linken Maustaste beenden Sie das Verdrahten</translation>
    </message>
    <message>
        <source>Use the left mouse button to change device state</source>
        <translation>Mit der linken Maustaste ändern Sie den Zustand des Bausteins</translation>
    </message>
    <message>
        <source>The hand (Object Interaction) flips switches and interactive inputs while the circuit runs</source>
        <translation>Die Hand (Objektinteraktion) schaltet Schalter und interaktive Eingänge um, während die Schaltung läuft</translation>
    </message>
    <message>
        <source>Velmora - Untitled</source>
        <translation>Velmora - Unbenannt</translation>
    </message>
    <message>
        <source>Open Circuit</source>
        <translation>Schaltung öffnen</translation>
    </message>
    <message>
        <source>Save Circuit</source>
        <translation>Schaltung speichern</translation>
    </message>
    <message>
        <source> - pin %1 available.</source>
        <translation> - Pin %1 frei.</translation>
    </message>
    <message>
        <source>About Velmora</source>
        <translation>Über Velmora</translation>
    </message>
    <message>
        <source>Velmora
Version 3.04.35</source>
        <translation>Velmora
Version 3.04.35</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>Zoom to &amp;Fit</source>
        <translation>An Fenster an&amp;passen</translation>
    </message>
    <message>
        <source>S&amp;mooth Drawing</source>
        <translation>Geglättete Dar&amp;stellung</translation>
    </message>
    <message>
        <source>&amp;Colour Scheme</source>
        <translation>&amp;Farbschema</translation>
    </message>
    <message>
        <source>&amp;Classic</source>
        <translation>&amp;Klassisch</translation>
    </message>
    <message>
        <source>&amp;High Contrast</source>
        <translation>&amp;Hoher Kontrast</translation>
    </message>
    <message>
        <source>&amp;Dark</source>
        <translation>&amp;Dunkel</translation>
    </message>
    <message>
        <source>Mark Free &amp;Pins</source>
        <translation>Freie Pins &amp;markieren</translation>
    </message>
    <message>
        <source>&amp;Right-Angle Wiring</source>
        <translation>Recht&amp;winklig verdrahten</translation>
    </message>
    <message>
        <source>Write the selected device&apos;s label on the canvas, or name the device just placed</source>
        <translation>Die Beschriftung des gewählten Bausteins auf der Zeichenfläche schreiben oder den eben platzierten Baustein benennen</translation>
    </message>
    <message>
        <source>While the circuit runs, a click of the Object Selector flips switches and interactive inputs as the hand does</source>
        <translation>Während die Schaltung läuft, schaltet ein Klick mit dem Objektwähler Schalter und interaktive Eingänge um wie die Hand</translation>
    </message>
    <message>
        <source>Program Library</source>
        <translation>Programmbibliothek</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>PNG picture at twice the size (*.png)</source>
        <translation>PNG-Bild in doppelter Größe (*.png)</translation>
    </message>
    <message>
        <source>SVG drawing (*.svg)</source>
        <translation>SVG-Zeichnung (*.svg)</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>PDF-Dokument (*.pdf)</translation>
    </message>
    <message>
        <source>Macro Files (*.vlx)</source>
        <translation>Makrodateien (*.vlx)</translation>
    </message>
    <message>
        <source>Unable to open datasheet.</source>
        <translation>Das Datenblatt lässt sich nicht öffnen.</translation>
    </message>
</context>
<context>
    <name>velmora::TMemoryTableModel</name>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
</context>
<context>
    <name>velmora::TNameMacroDialog</name>
    <message>
        <source>Name Macro can be used to display a more meaningful name when the &apos;Macro Name&apos; view option is selected from the parts centre main menu.</source>
        <translation>Mit „Makro benennen“ lässt sich ein aussagekräftigerer Name anzeigen, wenn im Hauptmenü der Bauteilzentrale die Ansicht „Makroname“ gewählt ist.</translation>
    </message>
    <message>
        <source>Name Macro</source>
        <translation>Makro benennen</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>velmora::TNumberOutDialog</name>
    <message>
        <source>Binary</source>
        <translation>Binär</translation>
    </message>
    <message>
        <source>Hexadecimal</source>
        <translation>Hexadezimal</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>Dezimal</translation>
    </message>
    <message>
        <source>Two&apos;s complement interpretation</source>
        <translation>Als Zweierkomplement deuten</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Suppress leading zero</source>
        <translation>Führende Nullen unterdrücken</translation>
    </message>
    <message>
        <source>Connection pins at bottom</source>
        <translation>Anschlusspins unten</translation>
    </message>
    <message>
        <source>Numeric Output</source>
        <translation>Zahlenanzeige</translation>
    </message>
    <message>
        <source>Display Format</source>
        <translation>Anzeigeformat</translation>
    </message>
    <message>
        <source>Input Lines</source>
        <translation>Eingangsleitungen</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>Beispiel</translation>
    </message>
</context>
<context>
    <name>velmora::TPartsForm</name>
    <message>
        <source>Parts Centre</source>
        <translation>Bauteilzentrale</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Macro Name</source>
        <translation>&amp;Makroname</translation>
    </message>
    <message>
        <source>&amp;Filename</source>
        <translation>&amp;Dateiname</translation>
    </message>
    <message>
        <source>&amp;Large Icons</source>
        <translation>&amp;Große Symbole</translation>
    </message>
    <message>
        <source>&amp;Small Icons</source>
        <translation>&amp;Kleine Symbole</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>&amp;Statusleiste</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Help Topics...</source>
        <translation>&amp;Hilfethemen...</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Edit Macro</source>
        <translation>Makro &amp;bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View Datasheet...</source>
        <translation>&amp;Datenblatt anzeigen...</translation>
    </message>
    <message>
        <source>Edit Macro</source>
        <translation>Makro bearbeiten</translation>
    </message>
    <message>
        <source>Up One Level</source>
        <translation>Eine Ebene höher</translation>
    </message>
    <message>
        <source>Parts Centre Root</source>
        <translation>Wurzel der Bauteilzentrale</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this macro?</source>
        <translation>Wollen Sie dieses Makro wirklich löschen?</translation>
    </message>
    <message>
        <source>Unable to delete this macro.</source>
        <translation>Dieses Makro lässt sich nicht löschen.</translation>
    </message>
    <message>
        <source>This macro cannot be opened: its file name is not UTF-8 text. Rename the file to open it.</source>
        <translation>Dieses Makro lässt sich nicht öffnen: Sein Dateiname ist kein UTF-8-Text. Benennen Sie die Datei um, um sie zu öffnen.</translation>
    </message>
</context>
<context>
    <name>velmora::TPrintPreview</name>
    <message>
        <source>Velmora - Print Preview</source>
        <translation>Velmora - Druckvorschau</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Print Set&amp;up...</source>
        <translation>Druck&amp;einrichtung...</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Centre Image</source>
        <translation>Bild zentrieren</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Hochformat</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Querformat</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
</context>
<context>
    <name>velmora::TRenameDialog</name>
    <message>
        <source>Overbar</source>
        <translation>Überstrich</translation>
    </message>
    <message>
        <source>Edit Text</source>
        <translation>Text bearbeiten</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>velmora::TTemplateForm</name>
    <message>
        <source>Open Template</source>
        <translation>Vorlage öffnen</translation>
    </message>
    <message>
        <source>Save Template</source>
        <translation>Vorlage speichern</translation>
    </message>
    <message>
        <source>Template Editor</source>
        <translation>Vorlageneditor</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open Template...</source>
        <translation>Vorlage ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save Template</source>
        <translation>Vorlage &amp;speichern</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Cut</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>C&amp;opy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>E&amp;infügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>Alles &amp;markieren</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Show Grid</source>
        <translation>&amp;Raster anzeigen</translation>
    </message>
    <message>
        <source>S&amp;nap To Grid</source>
        <translation>Am Raster &amp;ausrichten</translation>
    </message>
    <message>
        <source>&amp;Grid Setup...</source>
        <translation>Raster&amp;einstellungen...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Help Topics...</source>
        <translation>&amp;Hilfethemen...</translation>
    </message>
    <message>
        <source>Object Selector</source>
        <translation>Objektwähler</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <source>Polygon</source>
        <translation>Polygon</translation>
    </message>
    <message>
        <source>Polyline</source>
        <translation>Linienzug</translation>
    </message>
    <message>
        <source>Annotation</source>
        <translation>Anmerkung</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Pin</translation>
    </message>
    <message>
        <source>Toggle Display Pins</source>
        <translation>Anzeige der Pins umschalten</translation>
    </message>
    <message>
        <source>&amp;Edit Annotation...</source>
        <translation>Anmerkung &amp;bearbeiten...</translation>
    </message>
    <message>
        <source>&amp;Associate With Tag</source>
        <translation>Mit &amp;Tag verbinden</translation>
    </message>
    <message>
        <source>&amp;Edit Points</source>
        <translation>&amp;Punkte bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Pen Colour...</source>
        <translation>&amp;Stiftfarbe...</translation>
    </message>
    <message>
        <source>&amp;Brush Colour...</source>
        <translation>&amp;Füllfarbe...</translation>
    </message>
    <message>
        <source>&amp;Bring To Front</source>
        <translation>&amp;Nach vorne</translation>
    </message>
    <message>
        <source>&amp;Send To Back</source>
        <translation>Nach &amp;hinten</translation>
    </message>
    <message>
        <source>Pin %1 Selected</source>
        <translation>Pin %1 gewählt</translation>
    </message>
    <message>
        <source>Pen Colour</source>
        <translation>Stiftfarbe</translation>
    </message>
    <message>
        <source>Brush Colour</source>
        <translation>Füllfarbe</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this object?</source>
        <translation>Wollen Sie dieses Objekt wirklich löschen?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all of the selected objects?</source>
        <translation>Wollen Sie wirklich alle gewählten Objekte löschen?</translation>
    </message>
    <message>
        <source>Template has changed, save current drawing?</source>
        <translation>Die Vorlage wurde geändert. Aktuelle Zeichnung speichern?</translation>
    </message>
    <message>
        <source>Double click mouse to terminate polygon</source>
        <translation>Doppelklick beendet das Polygon</translation>
    </message>
    <message>
        <source>Double click mouse to terminate polyline</source>
        <translation>Doppelklick beendet den Linienzug</translation>
    </message>
    <message>
        <source>Template Files (*.vlp)</source>
        <translation>Vorlagendateien (*.vlp)</translation>
    </message>
</context>
<context>
    <name>velmora::TTraceArea</name>
    <message>
        <source>cycle %1</source>
        <translation>Zyklus %1</translation>
    </message>
</context>
</TS>
