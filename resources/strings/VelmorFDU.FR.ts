<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="StrRes_SupportedPrinterList">
        <source>Printer list</source>
        <translation>Liste des imprimantes</translation>
    </message>
    <message id="StrRes_ConnectionWarning">
        <source>Do not disconnect printer while updating!</source>
        <translation>Ne déconnectez pas l'imprimante pendant la mise à jour&#xa0;!</translation>
    </message>
    <message id="StrRes_InstructionCaption">
        <source>Printer firmware update instructions</source>
        <translation>Instructions de mise à jour du micrologiciel de l'imprimante</translation>
    </message>
    <message id="StrRes_Instructions">
        <source>1. Power ON printer&#xd;
2. Wait until printer is IDLE/Ready&#xd;
3. Connect to printer via USB&#xd;
4. Wait for printer detection&#xd;
5. Select printer from list&#xd;
6. Press &quot;START&quot; button to start updating printer firmware</source>
        <translation>1. Mettez l'imprimante sous tension&#xd;
2. Attendez que l'imprimante soit IDLE/Ready&#xd;
3. Connectez-vous à l'imprimante via USB&#xd;
4. Attendez la détection de l'imprimante&#xd;
5. Sélectionnez l'imprimante dans la liste&#xd;
6. Appuyez sur le bouton &quot;Démarrer&quot; pour lancer la mise à jour du firmware de l'imprimante</translation>
    </message>
    <message id="StrRes_Start">
        <source>START</source>
        <translation>Démarrer</translation>
    </message>
    <message id="StrRes_PrinterSerialNum">
        <source>Serial #</source>
        <translation>Numéro de série</translation>
    </message>
    <message id="StrRes_Status">
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message id="StrRes_Close">
        <source>CLOSE</source>
        <translation>Fermer</translation>
    </message>
    <message id="StrRes_UIMsgResult">
        <source>printers updated</source>
        <translation>imprimantes mises à jour</translation>
    </message>
    <message id="StrRes_ConnectPrinter">
        <source>Please connect atleast one printer</source>
        <translation>Veuillez connecter au moins une imprimante</translation>
    </message>
    <message id="StrRes_SelectPrinter">
        <source>Please select atleast one printer</source>
        <translation>Veuillez sélectionner au moins une imprimante</translation>
    </message>
    <message id="StrRes_AllUpdated">
        <source>All selected printers have been updated.Updated printers would be OFF.</source>
        <translation>Toutes les imprimantes sélectionnées ont été mises à jour.&#xd;
Les imprimantes mises à jour seraient éteintes.</translation>
    </message>
    <message id="StrRes_SomeUpdated">
        <source>ERROR:Failed to update some printers!&#xd;
Please check status for each printer.&#xd;
Updated printers would be OFF.</source>
        <translation>Mise à jour de certaines imprimantes uniquement&#xa0;!&#xd;
Veuillez vérifier l'état de chaque imprimante&#xd;
Les imprimantes mises à jour seraient éteintes&#xd;
ERREUR&#xa0;: Échec de la mise à jour de certaines imprimantes</translation>
    </message>
    <message id="StrRes_ProgressUpdateSteps">
        <source>Processing step: </source>
        <translation>Étape de traitement: </translation>
    </message>
    <message id="StrRes_StatusInIdleMode">
        <source>Idle mode</source>
        <translation>Prêt</translation>
    </message>
    <message id="StrRes_StatusSettingFlashMode">
        <source>Setting to flash mode ...</source>
        <translation>Mise en mode flash...</translation>
    </message>
    <message id="StrRes_StatusFlashModeFail">
        <source>ERROR: Failed to set flash mode</source>
        <translation>ERREUR&#xa0;: Échec de la définition du mode flash</translation>
    </message>
    <message id="StrRes_StatusInFlashMode">
        <source>Flash mode</source>
        <translation>en mode mise à jour</translation>
    </message>
    <message id="StrRes_StatusSendingFhx">
        <source>Sending firmware file ...</source>
        <translation>Envoi du fichier &quot;firmware&quot;...</translation>
    </message>
    <message id="StrRes_StatusStoringAndUpdating">
        <source>Storing and updating firmware ...</source>
        <translation>Stockage et mise à jour du firmware...</translation>
    </message>
    <message id="StrRes_StatusFlashingTimeout">
        <source>Error: Flashing timeout!</source>
        <translation>Erreur&#xa0;: Délai d'expiration du mode Flash&#xa0;!</translation>
    </message>
    <message id="StrRes_StatusPrinterNotConnected">
        <source>Error: Printer not connected!</source>
        <translation>Erreur&#xa0;: Imprimante non connectée&#xa0;!</translation>
    </message>
    <message id="StrRes_StatusUpdateCompleted">
        <source>Firmware update: completed</source>
        <translation>Mise à jour &quot;Firmware&quot;: terminée</translation>
    </message>
    <message id="StrRes_StatusUpdateTimeout">
        <source>Firmware update: timeout!</source>
        <translation>Mise à jour du firmware : délai dépassé</translation>
    </message>
    <message id="StrRes_StatusPrinterNotFound">
        <source>Error: Printer not found!</source>
        <translation>Erreur&#xa0;: Imprimante introuvable&#xa0;!</translation>
    </message>
    <message id="StrRes_FhxFileMissing">
        <source>ERROR: Firmware file or product name missing!&#xd;
Closing tool</source>
        <translation>ERREUR&#xa0;: fichier de micrologiciel ou nom de produit manquant&#xa0;!&#xd;
Fermeture de l'application</translation>
    </message>
    <message id="StrRes_FhxMismatch">
        <source>ERROR: Firmware file mismatch!&#xd;
Closing tool</source>
        <translation>ERREUR&#xa0;: Non-concordance du fichier du micrologiciel&#xa0;!&#xd;
Fermeture de l'application</translation>
    </message>
    <message id="StrRes_FhxUnsigned">
        <source>ERROR: Firmware file is not signed!&#xd;
Closing tool</source>
        <translation>ERREUR&#xa0;: Le fichier du micrologiciel n'est pas signé&#xa0;!&#xd;
Fermeture de l'application</translation>
    </message>
    <message id="StrRes_FhxInvalidExtension">
        <source>ERROR: Firmware file is invlaid!&#xd;
Closing tool</source>
        <translation>ERREUR&#xa0;: Le fichier du micrologiciel n'est pas valide!&#xd;
Fermeture de l'application</translation>
    </message>
    <message id="StrRes_FhxUnsupportedProduct">
        <source>ERROR: Selected product is not supported!&#xd;
Closing tool</source>
        <translation>ERREUR&#xa0;: Le produit sélectionné n'est pas pris en charge&#xa0;!&#xd;
Fermeture de l'application</translation>
    </message>
    <message id="StrRes_FhxFileError">
        <source>ERROR: Firmware file!&#xd;
Closing tool</source>
        <translation>ERREUR&#xa0;: Fichier du micrologiciel&#xa0;!&#xd;
Fermeture de l'application</translation>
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
        <translation>Copyright © 2017-2024 Orvantis Drucksysteme GmbH.Tous droits réservés.</translation>
    </message>
    <message id="StrRes_Copyright_Salvero">
        <source>Copyright © 2024 Salvero Label Systems LLC.All rights reserved.</source>
        <translation>Copyright © 2024 Salvero Label Systems LLC.Tous droits réservés.</translation>
    </message>
    <message id="StrRes_Copyright_Quenbalt">
        <source>Copyright © 2024 Quenbalt Technik AG.All rights reserved.</source>
        <translation>Copyright © 2024 Quenbalt Technik AG.Tous droits réservés.</translation>
    </message>
    <message id="StrRes_Copyright_YOX">
        <source>Copyright © 2024 YOX Printing Ltd.All rights reserved.</source>
        <translation>Copyright © 2024 YOX Printing Ltd.Tous droits réservés.</translation>
    </message>
    <message id="StrRes_Copyright_WIB">
        <source>Copyright © 2024 WIB Marquage SAS.All rights reserved.</source>
        <translation>Copyright © 2024 WIB Marquage SAS.Tous droits réservés.</translation>
    </message>
    <message id="StrRes_FirmwareImageDamaged">
        <source>ERROR: The firmware image inside this program is damaged!&#xd;
Please reinstall the program.&#xd;
Closing tool</source>
        <translation>ERREUR&#xa0;: L'image du micrologiciel contenue dans ce programme est endommagée&#xa0;!&#xd;
Veuillez réinstaller le programme.&#xd;
Fermeture de l'application</translation>
    </message>
    <message id="StrRes_SampleImageNotice">
        <source>[SAMPLE IMAGE - NOT A PRINTER FIRMWARE]</source>
        <translation>[IMAGE D'EXEMPLE - PAS UN MICROLOGICIEL]</translation>
    </message>
    <message id="StrRes_PrinterHeld">
        <source>The program "%1" is using a connected printer. Close it for the update; the printer then appears in the list.</source>
        <translation>Le programme «&#xa0;%1&#xa0;» utilise une imprimante connectée. Fermez-le pour la mise à jour&#xa0;; l'imprimante apparaîtra alors dans la liste.</translation>
    </message>
    <message id="StrRes_PrinterHeldUnknown">
        <source>Another program is using a connected printer. Close it or let its print job end; the printer then appears in the list.</source>
        <translation>Un autre programme utilise une imprimante connectée. Fermez-le ou attendez la fin de son impression&#xa0;; l'imprimante apparaîtra alors dans la liste.</translation>
    </message>
    <message id="StrRes_PrinterHeldIppOverUsb">
        <source>The IPP-over-USB service is using a connected printer. Stop it for the update (sudo systemctl stop ipp-usb); the printer then appears in the list.</source>
        <translation>Le service IPP sur USB utilise une imprimante connectée. Arrêtez-le pour la mise à jour (sudo systemctl stop ipp-usb)&#xa0;; l'imprimante apparaîtra alors dans la liste.</translation>
    </message>
    <message id="StrRes_PrinterNoPermission">
        <source>This user may not open a connected printer. Install the utility's package (it gives the user at the computer access), then plug the printer in again.</source>
        <translation>Cet utilisateur ne peut pas ouvrir une imprimante connectée. Installez le paquet de l'utilitaire (il donne l'accès à l'utilisateur de l'ordinateur), puis rebranchez l'imprimante.</translation>
    </message>
    <!-- Accessible names and descriptions, read out by screen readers -->
    <message id="StrRes_Access_Language">
        <source>Language: English</source>
        <translation>Langue : français</translation>
    </message>
    <message id="StrRes_Access_LanguageDescription">
        <source>Switches to the next language</source>
        <translation>Passe à la langue suivante</translation>
    </message>
    <message id="StrRes_Access_Minimize">
        <source>Minimise</source>
        <translation>Réduire</translation>
    </message>
    <message id="StrRes_Access_MinimizeDescription">
        <source>Minimises the window</source>
        <translation>Réduit la fenêtre</translation>
    </message>
    <message id="StrRes_Access_CloseWindow">
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message id="StrRes_Access_CloseWindowDescription">
        <source>Closes the utility</source>
        <translation>Ferme l'utilitaire</translation>
    </message>
    <message id="StrRes_Access_Logo">
        <source>Brand logo</source>
        <translation>Logo de la marque</translation>
    </message>
    <message id="StrRes_Access_LogoDescription">
        <source>Maker of the printers</source>
        <translation>Fabricant des imprimantes</translation>
    </message>
    <message id="StrRes_Access_ProductNameDescription">
        <source>Product and firmware build. Drag it to move the window.</source>
        <translation>Produit et version du firmware. Faites-le glisser pour déplacer la fenêtre.</translation>
    </message>
    <message id="StrRes_Access_HeadingDescription">
        <source>Heading</source>
        <translation>Titre</translation>
    </message>
    <message id="StrRes_Access_PrinterListDescription">
        <source>Connected printers of this product. Space ticks the current printer for the update.</source>
        <translation>Imprimantes connectées de ce produit. La barre d'espace coche l'imprimante en cours pour la mise à jour.</translation>
    </message>
    <message id="StrRes_Access_Warning">
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message id="StrRes_Access_WarningDescription">
        <source>Read before starting the update</source>
        <translation>À lire avant de lancer la mise à jour</translation>
    </message>
    <message id="StrRes_Access_InstructionsDescription">
        <source>Steps before the update</source>
        <translation>Étapes avant la mise à jour</translation>
    </message>
    <message id="StrRes_Access_StartDescription">
        <source>Starts the firmware update of the ticked printers</source>
        <translation>Lance la mise à jour du firmware des imprimantes cochées</translation>
    </message>
    <message id="StrRes_Access_SerialListDescription">
        <source>Serial number of each printer in the update</source>
        <translation>Numéro de série de chaque imprimante de la mise à jour</translation>
    </message>
    <message id="StrRes_Access_StatusListDescription">
        <source>Status of each printer, in the order of the serial numbers</source>
        <translation>Statut de chaque imprimante, dans l'ordre des numéros de série</translation>
    </message>
    <message id="StrRes_Access_Step">
        <source>Processing step</source>
        <translation>Étape de traitement</translation>
    </message>
    <message id="StrRes_Access_StepDescription">
        <source>Step of the update run, of three</source>
        <translation>Étape de la mise à jour, sur trois</translation>
    </message>
    <message id="StrRes_Access_Activity">
        <source>Update in progress</source>
        <translation>Mise à jour en cours</translation>
    </message>
    <message id="StrRes_Access_ActivityDescription">
        <source>Moves while the update runs</source>
        <translation>S'anime pendant la mise à jour</translation>
    </message>
    <message id="StrRes_Access_AppCloseDescription">
        <source>Ends the utility after the update</source>
        <translation>Ferme l'utilitaire après la mise à jour</translation>
    </message>
    <message id="StrRes_Access_CopyrightDescription">
        <source>Copyright notice</source>
        <translation>Mention de copyright</translation>
    </message>
    <message id="StrRes_Access_Information">
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message id="StrRes_Access_Message">
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message id="StrRes_Access_OkDescription">
        <source>Closes this message</source>
        <translation>Ferme ce message</translation>
    </message>
    <message id="StrRes_Access_HeldNotice">
        <source>Printer not available</source>
        <translation>Imprimante non disponible</translation>
    </message>
    <message id="StrRes_Access_HeldNoticeDescription">
        <source>Why a connected printer is not in the list</source>
        <translation>Pourquoi une imprimante connectée manque dans la liste</translation>
    </message>
</context>
</TS>
