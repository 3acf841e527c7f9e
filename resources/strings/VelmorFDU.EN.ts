<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="StrRes_SupportedPrinterList">
        <source>Printer list</source>
        <translation>Printer list</translation>
    </message>
    <message id="StrRes_ConnectionWarning">
        <source>Do not disconnect printer while updating!</source>
        <translation>Do not disconnect printer while updating!</translation>
    </message>
    <message id="StrRes_InstructionCaption">
        <source>Printer firmware update instructions</source>
        <translation>Printer firmware update instructions</translation>
    </message>
    <message id="StrRes_Instructions">
        <source>1. Power ON printer&#xd;
2. Wait until printer is IDLE/Ready&#xd;
3. Connect to printer via USB&#xd;
4. Wait for printer detection&#xd;
5. Select printer from list&#xd;
6. Press &quot;START&quot; button to start updating printer firmware</source>
        <translation>1. Power ON printer&#xd;
2. Wait until printer is IDLE/Ready&#xd;
3. Connect to printer via USB&#xd;
4. Wait for printer detection&#xd;
5. Select printer from list&#xd;
6. Press &quot;START&quot; button to start updating printer firmware</translation>
    </message>
    <message id="StrRes_Start">
        <source>START</source>
        <translation>START</translation>
    </message>
    <message id="StrRes_PrinterSerialNum">
        <source>Serial #</source>
        <translation>Serial #</translation>
    </message>
    <message id="StrRes_Status">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="StrRes_Close">
        <source>CLOSE</source>
        <translation>CLOSE</translation>
    </message>
    <message id="StrRes_UIMsgResult">
        <source>printers updated</source>
        <translation>printers updated</translation>
    </message>
    <message id="StrRes_ConnectPrinter">
        <source>Please connect atleast one printer</source>
        <translation>Please connect atleast one printer</translation>
    </message>
    <message id="StrRes_SelectPrinter">
        <source>Please select atleast one printer</source>
        <translation>Please select atleast one printer</translation>
    </message>
    <message id="StrRes_AllUpdated">
        <source>All selected printers have been updated.Updated printers would be OFF.</source>
        <translation>All selected printers have been updated.Updated printers would be OFF.</translation>
    </message>
    <message id="StrRes_SomeUpdated">
        <source>ERROR:Failed to update some printers!&#xd;
Please check status for each printer.&#xd;
Updated printers would be OFF.</source>
        <translation>ERROR:Failed to update some printers!&#xd;
Please check status for each printer.&#xd;
Updated printers would be OFF.</translation>
    </message>
    <message id="StrRes_ProgressUpdateSteps">
        <source>Processing step: </source>
        <translation>Processing step: </translation>
    </message>
    <message id="StrRes_StatusInIdleMode">
        <source>Idle mode</source>
        <translation>Idle mode</translation>
    </message>
    <message id="StrRes_StatusSettingFlashMode">
        <source>Setting to flash mode ...</source>
        <translation>Setting to flash mode ...</translation>
    </message>
    <message id="StrRes_StatusFlashModeFail">
        <source>ERROR: Failed to set flash mode</source>
        <translation>ERROR: Failed to set flash mode</translation>
    </message>
    <message id="StrRes_StatusInFlashMode">
        <source>Flash mode</source>
        <translation>Flash mode</translation>
    </message>
    <message id="StrRes_StatusSendingFhx">
        <source>Sending firmware file ...</source>
        <translation>Sending firmware file ...</translation>
    </message>
    <message id="StrRes_StatusStoringAndUpdating">
        <source>Storing and updating firmware ...</source>
        <translation>Storing and updating firmware ...</translation>
    </message>
    <message id="StrRes_StatusFlashingTimeout">
        <source>Error: Flashing timeout!</source>
        <translation>Error: Flashing timeout!</translation>
    </message>
    <message id="StrRes_StatusPrinterNotConnected">
        <source>Error: Printer not connected!</source>
        <translation>Error: Printer not connected!</translation>
    </message>
    <message id="StrRes_StatusUpdateCompleted">
        <source>Firmware update: completed</source>
        <translation>Firmware update: completed</translation>
    </message>
    <message id="StrRes_StatusUpdateTimeout">
        <source>Firmware update: timeout!</source>
        <translation>Firmware update: timeout!</translation>
    </message>
    <message id="StrRes_StatusPrinterNotFound">
        <source>Error: Printer not found!</source>
        <translation>Error: Printer not found!</translation>
    </message>
    <message id="StrRes_FhxFileMissing">
        <source>ERROR: Firmware file or product name missing!&#xd;
Closing tool</source>
        <translation>ERROR: Firmware file or product name missing!&#xd;
Closing tool</translation>
    </message>
    <message id="StrRes_FhxMismatch">
        <source>ERROR: Firmware file mismatch!&#xd;
Closing tool</source>
        <translation>ERROR: Firmware file mismatch!&#xd;
Closing tool</translation>
    </message>
    <message id="StrRes_FhxUnsigned">
        <source>ERROR: Firmware file is not signed!&#xd;
Closing tool</source>
        <translation>ERROR: Firmware file is not signed!&#xd;
Closing tool</translation>
    </message>
    <message id="StrRes_FhxInvalidExtension">
        <source>ERROR: Firmware file is invlaid!&#xd;
Closing tool</source>
        <translation>ERROR: Firmware file is invlaid!&#xd;
Closing tool</translation>
    </message>
    <message id="StrRes_FhxUnsupportedProduct">
        <source>ERROR: Selected product is not supported!&#xd;
Closing tool</source>
        <translation>ERROR: Selected product is not supported!&#xd;
Closing tool</translation>
    </message>
    <message id="StrRes_FhxFileError">
        <source>ERROR: Firmware file!&#xd;
Closing tool</source>
        <translation>ERROR: Firmware file!&#xd;
Closing tool</translation>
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
        <translation>Copyright © 2017-2024 Orvantis Drucksysteme GmbH.All rights reserved.</translation>
    </message>
    <message id="StrRes_Copyright_Salvero">
        <source>Copyright © 2024 Salvero Label Systems LLC.All rights reserved.</source>
        <translation>Copyright © 2024 Salvero Label Systems LLC.All rights reserved.</translation>
    </message>
    <message id="StrRes_Copyright_Quenbalt">
        <source>Copyright © 2024 Quenbalt Technik AG.All rights reserved.</source>
        <translation>Copyright © 2024 Quenbalt Technik AG.All rights reserved.</translation>
    </message>
    <message id="StrRes_Copyright_YOX">
        <source>Copyright © 2024 YOX Printing Ltd.All rights reserved.</source>
        <translation>Copyright © 2024 YOX Printing Ltd.All rights reserved.</translation>
    </message>
    <message id="StrRes_Copyright_WIB">
        <source>Copyright © 2024 WIB Marquage SAS.All rights reserved.</source>
        <translation>Copyright © 2024 WIB Marquage SAS.All rights reserved.</translation>
    </message>
    <message id="StrRes_FirmwareImageDamaged">
        <source>ERROR: The firmware image inside this program is damaged!&#xd;
Please reinstall the program.&#xd;
Closing tool</source>
        <translation>ERROR: The firmware image inside this program is damaged!&#xd;
Please reinstall the program.&#xd;
Closing tool</translation>
    </message>
    <message id="StrRes_SampleImageNotice">
        <source>[SAMPLE IMAGE - NOT A PRINTER FIRMWARE]</source>
        <translation>[SAMPLE IMAGE - NOT A PRINTER FIRMWARE]</translation>
    </message>
    <message id="StrRes_PrinterHeld">
        <source>The program "%1" is using a connected printer. Close it for the update; the printer then appears in the list.</source>
        <translation>The program "%1" is using a connected printer. Close it for the update; the printer then appears in the list.</translation>
    </message>
    <message id="StrRes_PrinterHeldUnknown">
        <source>Another program is using a connected printer. Close it or let its print job end; the printer then appears in the list.</source>
        <translation>Another program is using a connected printer. Close it or let its print job end; the printer then appears in the list.</translation>
    </message>
    <message id="StrRes_PrinterHeldIppOverUsb">
        <source>The IPP-over-USB service is using a connected printer. Stop it for the update (sudo systemctl stop ipp-usb); the printer then appears in the list.</source>
        <translation>The IPP-over-USB service is using a connected printer. Stop it for the update (sudo systemctl stop ipp-usb); the printer then appears in the list.</translation>
    </message>
    <message id="StrRes_PrinterNoPermission">
        <source>This user may not open a connected printer. Install the utility's package (it gives the user at the computer access), then plug the printer in again.</source>
        <translation>This user may not open a connected printer. Install the utility's package (it gives the user at the computer access), then plug the printer in again.</translation>
    </message>
    <!-- Accessible names and descriptions, read out by screen readers -->
    <message id="StrRes_Access_Language">
        <source>Language: English</source>
        <translation>Language: English</translation>
    </message>
    <message id="StrRes_Access_LanguageDescription">
        <source>Switches to the next language</source>
        <translation>Switches to the next language</translation>
    </message>
    <message id="StrRes_Access_Minimize">
        <source>Minimise</source>
        <translation>Minimise</translation>
    </message>
    <message id="StrRes_Access_MinimizeDescription">
        <source>Minimises the window</source>
        <translation>Minimises the window</translation>
    </message>
    <message id="StrRes_Access_CloseWindow">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="StrRes_Access_CloseWindowDescription">
        <source>Closes the utility</source>
        <translation>Closes the utility</translation>
    </message>
    <message id="StrRes_Access_Logo">
        <source>Brand logo</source>
        <translation>Brand logo</translation>
    </message>
    <message id="StrRes_Access_LogoDescription">
        <source>Maker of the printers</source>
        <translation>Maker of the printers</translation>
    </message>
    <message id="StrRes_Access_ProductNameDescription">
        <source>Product and firmware build. Drag it to move the window.</source>
        <translation>Product and firmware build. Drag it to move the window.</translation>
    </message>
    <message id="StrRes_Access_HeadingDescription">
        <source>Heading</source>
        <translation>Heading</translation>
    </message>
    <message id="StrRes_Access_PrinterListDescription">
        <source>Connected printers of this product. Space ticks the current printer for the update.</source>
        <translation>Connected printers of this product. Space ticks the current printer for the update.</translation>
    </message>
    <message id="StrRes_Access_Warning">
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message id="StrRes_Access_WarningDescription">
        <source>Read before starting the update</source>
        <translation>Read before starting the update</translation>
    </message>
    <message id="StrRes_Access_InstructionsDescription">
        <source>Steps before the update</source>
        <translation>Steps before the update</translation>
    </message>
    <message id="StrRes_Access_StartDescription">
        <source>Starts the firmware update of the ticked printers</source>
        <translation>Starts the firmware update of the ticked printers</translation>
    </message>
    <message id="StrRes_Access_SerialListDescription">
        <source>Serial number of each printer in the update</source>
        <translation>Serial number of each printer in the update</translation>
    </message>
    <message id="StrRes_Access_StatusListDescription">
        <source>Status of each printer, in the order of the serial numbers</source>
        <translation>Status of each printer, in the order of the serial numbers</translation>
    </message>
    <message id="StrRes_Access_Step">
        <source>Processing step</source>
        <translation>Processing step</translation>
    </message>
    <message id="StrRes_Access_StepDescription">
        <source>Step of the update run, of three</source>
        <translation>Step of the update run, of three</translation>
    </message>
    <message id="StrRes_Access_Activity">
        <source>Update in progress</source>
        <translation>Update in progress</translation>
    </message>
    <message id="StrRes_Access_ActivityDescription">
        <source>Moves while the update runs</source>
        <translation>Moves while the update runs</translation>
    </message>
    <message id="StrRes_Access_AppCloseDescription">
        <source>Ends the utility after the update</source>
        <translation>Ends the utility after the update</translation>
    </message>
    <message id="StrRes_Access_CopyrightDescription">
        <source>Copyright notice</source>
        <translation>Copyright notice</translation>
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
        <translation>Closes this message</translation>
    </message>
    <message id="StrRes_Access_HeldNotice">
        <source>Printer not available</source>
        <translation>Printer not available</translation>
    </message>
    <message id="StrRes_Access_HeldNoticeDescription">
        <source>Why a connected printer is not in the list</source>
        <translation>Why a connected printer is not in the list</translation>
    </message>
</context>
</TS>
