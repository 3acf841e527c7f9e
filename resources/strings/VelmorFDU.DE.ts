<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="StrRes_SupportedPrinterList">
        <source>Printer list</source>
        <translation>Druckerliste</translation>
    </message>
    <message id="StrRes_ConnectionWarning">
        <source>Do not disconnect printer while updating!</source>
        <translation>Trennen Sie den Drucker während des Updates nicht!</translation>
    </message>
    <message id="StrRes_InstructionCaption">
        <source>Printer firmware update instructions</source>
        <translation>Anweisungen zum Aktualisieren der Drucker-Firmware</translation>
    </message>
    <message id="StrRes_Instructions">
        <source>1. Power ON printer&#xd;
2. Wait until printer is IDLE/Ready&#xd;
3. Connect to printer via USB&#xd;
4. Wait for printer detection&#xd;
5. Select printer from list&#xd;
6. Press &quot;START&quot; button to start updating printer firmware</source>
        <translation>1. Schalten Sie den Drucker ein&#xd;
2. Warten Sie, bis der Drucker IDLE/Bereit ist&#xd;
3. Verbinden Sie sich über USB mit dem Drucker&#xd;
4. Warten Sie auf die Druckererkennung&#xd;
5. Drucker aus der Liste auswählen&#xd;
6. Drücken Sie die „ANFANG“-Taste, um mit der Aktualisierung der Drucker-Firmware zu beginnen</translation>
    </message>
    <message id="StrRes_Start">
        <source>START</source>
        <translation>Anfang</translation>
    </message>
    <message id="StrRes_PrinterSerialNum">
        <source>Serial #</source>
        <translation>Seriennummer</translation>
    </message>
    <message id="StrRes_Status">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="StrRes_Close">
        <source>CLOSE</source>
        <translation>Schließen</translation>
    </message>
    <message id="StrRes_UIMsgResult">
        <source>printers updated</source>
        <translation>Drucker aktualisiert</translation>
    </message>
    <message id="StrRes_ConnectPrinter">
        <source>Please connect atleast one printer</source>
        <translation>Bitte schließen Sie mindestens einen Drucker an</translation>
    </message>
    <message id="StrRes_SelectPrinter">
        <source>Please select atleast one printer</source>
        <translation>Bitte wählen Sie mindestens einen Drucker aus</translation>
    </message>
    <message id="StrRes_AllUpdated">
        <source>All selected printers have been updated.Updated printers would be OFF.</source>
        <translation>Alle ausgewählten Drucker wurden aktualisiert.&#xd;
Aktualisierte Drucker wären AUS.</translation>
    </message>
    <message id="StrRes_SomeUpdated">
        <source>ERROR:Failed to update some printers!&#xd;
Please check status for each printer.&#xd;
Updated printers would be OFF.</source>
        <translation>FEHLER: Einige Drucker konnten nicht aktualisiert werden!&#xd;
Bitte überprüfen Sie den Status für jeden Drucker.&#xd;
Aktualisierte Drucker wären AUS.</translation>
    </message>
    <message id="StrRes_ProgressUpdateSteps">
        <source>Processing step: </source>
        <translation>Bearbeitungsschritt: </translation>
    </message>
    <message id="StrRes_StatusInIdleMode">
        <source>Idle mode</source>
        <translation>Bereit</translation>
    </message>
    <message id="StrRes_StatusSettingFlashMode">
        <source>Setting to flash mode ...</source>
        <translation>In den Update-Modus versetzen...</translation>
    </message>
    <message id="StrRes_StatusFlashModeFail">
        <source>ERROR: Failed to set flash mode</source>
        <translation>FEHLER: Update-Modus konnte nicht eingestellt werden</translation>
    </message>
    <message id="StrRes_StatusInFlashMode">
        <source>Flash mode</source>
        <translation>im Update-Modus</translation>
    </message>
    <message id="StrRes_StatusSendingFhx">
        <source>Sending firmware file ...</source>
        <translation>Firmware-Datei wird gesendet ...</translation>
    </message>
    <message id="StrRes_StatusStoringAndUpdating">
        <source>Storing and updating firmware ...</source>
        <translation>Firmware speichern und aktualisieren ...</translation>
    </message>
    <message id="StrRes_StatusFlashingTimeout">
        <source>Error: Flashing timeout!</source>
        <translation>Fehler: Zeitüberschreitung im Flash-Modus!</translation>
    </message>
    <message id="StrRes_StatusPrinterNotConnected">
        <source>Error: Printer not connected!</source>
        <translation>Fehler: Drucker nicht verbunden!</translation>
    </message>
    <message id="StrRes_StatusUpdateCompleted">
        <source>Firmware update: completed</source>
        <translation>Firmware-Update: abgeschlossen</translation>
    </message>
    <message id="StrRes_StatusUpdateTimeout">
        <source>Firmware update: timeout!</source>
        <translation>Firmware-Update: Zeitüberschreitung!</translation>
    </message>
    <message id="StrRes_StatusPrinterNotFound">
        <source>Error: Printer not found!</source>
        <translation>Fehler: Drucker nicht gefunden!</translation>
    </message>
    <message id="StrRes_FhxFileMissing">
        <source>ERROR: Firmware file or product name missing!&#xd;
Closing tool</source>
        <translation>FEHLER: Firmware-Datei oder Produktname fehlt!&#xd;
App schließen</translation>
    </message>
    <message id="StrRes_FhxMismatch">
        <source>ERROR: Firmware file mismatch!&#xd;
Closing tool</source>
        <translation>FEHLER: Nichtübereinstimmung der Firmware-Datei!&#xd;
App schließen</translation>
    </message>
    <message id="StrRes_FhxUnsigned">
        <source>ERROR: Firmware file is not signed!&#xd;
Closing tool</source>
        <translation>FEHLER: Firmware-Datei ist nicht signiert!&#xd;
App schließen</translation>
    </message>
    <message id="StrRes_FhxInvalidExtension">
        <source>ERROR: Firmware file is invlaid!&#xd;
Closing tool</source>
        <translation>FEHLER: Firmware-Datei ist ungültig!&#xd;
App schließen</translation>
    </message>
    <message id="StrRes_FhxUnsupportedProduct">
        <source>ERROR: Selected product is not supported!&#xd;
Closing tool</source>
        <translation>FEHLER: Ausgewähltes Produkt wird nicht unterstützt!&#xd;
App schließen</translation>
    </message>
    <message id="StrRes_FhxFileError">
        <source>ERROR: Firmware file!&#xd;
Closing tool</source>
        <translation>FEHLER: Firmware-Datei!&#xd;
App schließen</translation>
    </message>
    <message id="StrRes_FiirmwareNotFound">
        <source>Build Error: Could not find firmware resource file!</source>
        <translation>Build Error: Could not find firmware resource file!</translation>
    </message>
    <message id="StrRes_FirmwareLoadFail">
        <source>Error: Could not load firmware resource file!</source>
        <translation>Error: Could not load firmware resource file!</translation>
    </message>
    <message id="StrRes_FirmwareZeroBytes">
        <source>Error: Firmware resource file size is 0 bytes!</source>
        <translation>Error: Firmware resource file size is 0 bytes!</translation>
    </message>
    <message id="StrRes_Copyright_Orvantis">
        <source>Copyright © 2017-2024 Orvantis Drucksysteme GmbH.All rights reserved.</source>
        <translation>Copyright © 2017-2024 Orvantis Drucksysteme GmbH.Alle Rechte vorbehalten.</translation>
    </message>
    <message id="StrRes_Copyright_Salvero">
        <source>Copyright © 2024 Salvero Label Systems LLC.All rights reserved.</source>
        <translation>Copyright © 2024 Salvero Label Systems LLC.Alle Rechte vorbehalten.</translation>
    </message>
    <message id="StrRes_Copyright_Quenbalt">
        <source>Copyright © 2024 Quenbalt Technik AG.All rights reserved.</source>
        <translation>Copyright © 2024 Quenbalt Technik AG.Alle Rechte vorbehalten.</translation>
    </message>
    <message id="StrRes_Copyright_YOX">
        <source>Copyright © 2024 YOX Printing Ltd.All rights reserved.</source>
        <translation>Copyright © 2024 YOX Printing Ltd.Alle Rechte vorbehalten.</translation>
    </message>
    <message id="StrRes_Copyright_WIB">
        <source>Copyright © 2024 WIB Marquage SAS.All rights reserved.</source>
        <translation>Copyright © 2024 WIB Marquage SAS.Alle Rechte vorbehalten.</translation>
    </message>
    <message id="StrRes_FirmwareImageDamaged">
        <source>ERROR: The firmware image inside this program is damaged!&#xd;
Please reinstall the program.&#xd;
Closing tool</source>
        <translation>FEHLER: Das Firmware-Abbild in diesem Programm ist beschädigt!&#xd;
Bitte installieren Sie das Programm neu.&#xd;
App schließen</translation>
    </message>
    <message id="StrRes_SampleImageNotice">
        <source>[SAMPLE IMAGE - NOT A PRINTER FIRMWARE]</source>
        <translation>[BEISPIELABBILD - KEINE DRUCKER-FIRMWARE]</translation>
    </message>
    <message id="StrRes_PrinterHeld">
        <source>The program "%1" is using a connected printer. Close it for the update; the printer then appears in the list.</source>
        <translation>Das Programm „%1“ verwendet einen angeschlossenen Drucker. Schließen Sie es für das Update; der Drucker erscheint dann in der Liste.</translation>
    </message>
    <message id="StrRes_PrinterHeldUnknown">
        <source>Another program is using a connected printer. Close it or let its print job end; the printer then appears in the list.</source>
        <translation>Ein anderes Programm verwendet einen angeschlossenen Drucker. Schließen Sie es oder warten Sie das Ende des Druckauftrags ab; der Drucker erscheint dann in der Liste.</translation>
    </message>
    <message id="StrRes_PrinterHeldIppOverUsb">
        <source>The IPP-over-USB service is using a connected printer. Stop it for the update (sudo systemctl stop ipp-usb); the printer then appears in the list.</source>
        <translation>Der IPP-over-USB-Dienst verwendet einen angeschlossenen Drucker. Beenden Sie ihn für das Update (sudo systemctl stop ipp-usb); der Drucker erscheint dann in der Liste.</translation>
    </message>
    <message id="StrRes_PrinterNoPermission">
        <source>This user may not open a connected printer. Install the utility's package (it gives the user at the computer access), then plug the printer in again.</source>
        <translation>Dieser Benutzer darf einen angeschlossenen Drucker nicht öffnen. Installieren Sie das Paket des Programms (es gibt dem Benutzer am Computer Zugriff) und schließen Sie den Drucker erneut an.</translation>
    </message>
    <!-- Accessible names and descriptions, read out by screen readers -->
    <message id="StrRes_Access_Language">
        <source>Language: English</source>
        <translation>Sprache: Deutsch</translation>
    </message>
    <message id="StrRes_Access_LanguageDescription">
        <source>Switches to the next language</source>
        <translation>Wechselt zur nächsten Sprache</translation>
    </message>
    <message id="StrRes_Access_Minimize">
        <source>Minimise</source>
        <translation>Minimieren</translation>
    </message>
    <message id="StrRes_Access_MinimizeDescription">
        <source>Minimises the window</source>
        <translation>Minimiert das Fenster</translation>
    </message>
    <message id="StrRes_Access_CloseWindow">
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message id="StrRes_Access_CloseWindowDescription">
        <source>Closes the utility</source>
        <translation>Schließt das Programm</translation>
    </message>
    <message id="StrRes_Access_Logo">
        <source>Brand logo</source>
        <translation>Markenlogo</translation>
    </message>
    <message id="StrRes_Access_LogoDescription">
        <source>Maker of the printers</source>
        <translation>Hersteller der Drucker</translation>
    </message>
    <message id="StrRes_Access_ProductNameDescription">
        <source>Product and firmware build. Drag it to move the window.</source>
        <translation>Produkt und Firmware-Build. Ziehen, um das Fenster zu verschieben.</translation>
    </message>
    <message id="StrRes_Access_HeadingDescription">
        <source>Heading</source>
        <translation>Überschrift</translation>
    </message>
    <message id="StrRes_Access_PrinterListDescription">
        <source>Connected printers of this product. Space ticks the current printer for the update.</source>
        <translation>Angeschlossene Drucker dieses Produkts. Die Leertaste wählt den aktuellen Drucker für das Update aus.</translation>
    </message>
    <message id="StrRes_Access_Warning">
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message id="StrRes_Access_WarningDescription">
        <source>Read before starting the update</source>
        <translation>Vor dem Start des Updates lesen</translation>
    </message>
    <message id="StrRes_Access_InstructionsDescription">
        <source>Steps before the update</source>
        <translation>Schritte vor dem Update</translation>
    </message>
    <message id="StrRes_Access_StartDescription">
        <source>Starts the firmware update of the ticked printers</source>
        <translation>Startet das Firmware-Update der ausgewählten Drucker</translation>
    </message>
    <message id="StrRes_Access_SerialListDescription">
        <source>Serial number of each printer in the update</source>
        <translation>Seriennummer jedes Druckers im Update</translation>
    </message>
    <message id="StrRes_Access_StatusListDescription">
        <source>Status of each printer, in the order of the serial numbers</source>
        <translation>Status jedes Druckers, in der Reihenfolge der Seriennummern</translation>
    </message>
    <message id="StrRes_Access_Step">
        <source>Processing step</source>
        <translation>Bearbeitungsschritt</translation>
    </message>
    <message id="StrRes_Access_StepDescription">
        <source>Step of the update run, of three</source>
        <translation>Schritt des Updates, von drei</translation>
    </message>
    <message id="StrRes_Access_Activity">
        <source>Update in progress</source>
        <translation>Update läuft</translation>
    </message>
    <message id="StrRes_Access_ActivityDescription">
        <source>Moves while the update runs</source>
        <translation>Bewegt sich, solange das Update läuft</translation>
    </message>
    <message id="StrRes_Access_AppCloseDescription">
        <source>Ends the utility after the update</source>
        <translation>Beendet das Programm nach dem Update</translation>
    </message>
    <message id="StrRes_Access_CopyrightDescription">
        <source>Copyright notice</source>
        <translation>Urheberrechtshinweis</translation>
    </message>
    <message id="StrRes_Access_Information">
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message id="StrRes_Access_Message">
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message id="StrRes_Access_OkDescription">
        <source>Closes this message</source>
        <translation>Schließt diese Meldung</translation>
    </message>
    <message id="StrRes_Access_HeldNotice">
        <source>Printer not available</source>
        <translation>Drucker nicht verfügbar</translation>
    </message>
    <message id="StrRes_Access_HeldNoticeDescription">
        <source>Why a connected printer is not in the list</source>
        <translation>Warum ein angeschlossener Drucker nicht in der Liste steht</translation>
    </message>
</context>
</TS>
