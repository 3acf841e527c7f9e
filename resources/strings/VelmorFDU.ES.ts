<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="StrRes_SupportedPrinterList">
        <source>Printer list</source>
        <translation>Lista de impresoras</translation>
    </message>
    <message id="StrRes_ConnectionWarning">
        <source>Do not disconnect printer while updating!</source>
        <translation>¡No desconecte la impresora mientras se actualiza!</translation>
    </message>
    <message id="StrRes_InstructionCaption">
        <source>Printer firmware update instructions</source>
        <translation>Instrucciones de actualización del firmware de la impresora</translation>
    </message>
    <message id="StrRes_Instructions">
        <source>1. Power ON printer&#xd;
2. Wait until printer is IDLE/Ready&#xd;
3. Connect to printer via USB&#xd;
4. Wait for printer detection&#xd;
5. Select printer from list&#xd;
6. Press &quot;START&quot; button to start updating printer firmware</source>
        <translation>1. Encienda la impresora&#xd;
2. Espere hasta que la impresora esté INACTIVA/Lista&#xd;
3. Conéctese a la impresora a través de USB&#xd;
4. Espere a que se detecte la impresora&#xd;
5. Seleccione la impresora de la lista&#xd;
6. Presione el botón &quot;Comienzo&quot; para comenzar a actualizar el firmware de la impresora</translation>
    </message>
    <message id="StrRes_Start">
        <source>START</source>
        <translation>Comienzo</translation>
    </message>
    <message id="StrRes_PrinterSerialNum">
        <source>Serial #</source>
        <translation>Número de serie</translation>
    </message>
    <message id="StrRes_Status">
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message id="StrRes_Close">
        <source>CLOSE</source>
        <translation>Cerrar</translation>
    </message>
    <message id="StrRes_UIMsgResult">
        <source>printers updated</source>
        <translation>impresoras actualizadas</translation>
    </message>
    <message id="StrRes_ConnectPrinter">
        <source>Please connect atleast one printer</source>
        <translation>Conecta al menos una impresora</translation>
    </message>
    <message id="StrRes_SelectPrinter">
        <source>Please select atleast one printer</source>
        <translation>Seleccione al menos una impresora</translation>
    </message>
    <message id="StrRes_AllUpdated">
        <source>All selected printers have been updated.Updated printers would be OFF.</source>
        <translation>Todas las impresoras seleccionadas se han actualizado.&#xd;
Las impresoras actualizadas estarían apagadas.</translation>
    </message>
    <message id="StrRes_SomeUpdated">
        <source>ERROR:Failed to update some printers!&#xd;
Please check status for each printer.&#xd;
Updated printers would be OFF.</source>
        <translation>¡Solo se actualizaron algunas impresoras!&#xd;
Verifique el estado de cada impresora&#xd;
Las impresoras actualizadas estarían apagadas&#xd;
ERROR:Error al actualizar algunas impresoras</translation>
    </message>
    <message id="StrRes_ProgressUpdateSteps">
        <source>Processing step: </source>
        <translation>Paso de procesamiento: </translation>
    </message>
    <message id="StrRes_StatusInIdleMode">
        <source>Idle mode</source>
        <translation>Lista</translation>
    </message>
    <message id="StrRes_StatusSettingFlashMode">
        <source>Setting to flash mode ...</source>
        <translation>Poniendo en modo flash...</translation>
    </message>
    <message id="StrRes_StatusFlashModeFail">
        <source>ERROR: Failed to set flash mode</source>
        <translation>ERROR: fallo del modo flash</translation>
    </message>
    <message id="StrRes_StatusInFlashMode">
        <source>Flash mode</source>
        <translation>en modo de actualización</translation>
    </message>
    <message id="StrRes_StatusSendingFhx">
        <source>Sending firmware file ...</source>
        <translation>Enviando archivo de firmware...</translation>
    </message>
    <message id="StrRes_StatusStoringAndUpdating">
        <source>Storing and updating firmware ...</source>
        <translation>Almacenamiento y actualización de firmware...</translation>
    </message>
    <message id="StrRes_StatusFlashingTimeout">
        <source>Error: Flashing timeout!</source>
        <translation>Error: ¡Tiempo de espera agotado del modo flash!</translation>
    </message>
    <message id="StrRes_StatusPrinterNotConnected">
        <source>Error: Printer not connected!</source>
        <translation>Error: ¡Impresora no conectada!</translation>
    </message>
    <message id="StrRes_StatusUpdateCompleted">
        <source>Firmware update: completed</source>
        <translation>Actualización de firmware: completada</translation>
    </message>
    <message id="StrRes_StatusUpdateTimeout">
        <source>Firmware update: timeout!</source>
        <translation>Actualización de firmware: tiempo de espera!</translation>
    </message>
    <message id="StrRes_StatusPrinterNotFound">
        <source>Error: Printer not found!</source>
        <translation>Error: ¡Impresora no encontrada!</translation>
    </message>
    <message id="StrRes_FhxFileMissing">
        <source>ERROR: Firmware file or product name missing!&#xd;
Closing tool</source>
        <translation>ERROR: ¡Falta el archivo de firmware o el nombre del producto!&#xd;
aplicación de cierre</translation>
    </message>
    <message id="StrRes_FhxMismatch">
        <source>ERROR: Firmware file mismatch!&#xd;
Closing tool</source>
        <translation>ERROR: ¡No coincide el archivo de firmware!&#xd;
Aplicación de cierre</translation>
    </message>
    <message id="StrRes_FhxUnsigned">
        <source>ERROR: Firmware file is not signed!&#xd;
Closing tool</source>
        <translation>ERROR: ¡El archivo de firmware no está firmado!&#xd;
aplicación de cierre</translation>
    </message>
    <message id="StrRes_FhxInvalidExtension">
        <source>ERROR: Firmware file is invlaid!&#xd;
Closing tool</source>
        <translation>ERROR: ¡El archivo de firmware no es válido!&#xd;
Aplicación de cierre</translation>
    </message>
    <message id="StrRes_FhxUnsupportedProduct">
        <source>ERROR: Selected product is not supported!&#xd;
Closing tool</source>
        <translation>ERROR: ¡El producto seleccionado no es compatible!&#xd;
aplicación de cierre</translation>
    </message>
    <message id="StrRes_FhxFileError">
        <source>ERROR: Firmware file!&#xd;
Closing tool</source>
        <translation>ERROR: ¡Archivo de firmware!&#xd;
aplicación de cierre</translation>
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
        <translation>Copyright © 2017-2024 Orvantis Drucksysteme GmbH.Todos los derechos reservados.</translation>
    </message>
    <message id="StrRes_Copyright_Salvero">
        <source>Copyright © 2024 Salvero Label Systems LLC.All rights reserved.</source>
        <translation>Copyright © 2024 Salvero Label Systems LLC.Todos los derechos reservados.</translation>
    </message>
    <message id="StrRes_Copyright_Quenbalt">
        <source>Copyright © 2024 Quenbalt Technik AG.All rights reserved.</source>
        <translation>Copyright © 2024 Quenbalt Technik AG.Todos los derechos reservados.</translation>
    </message>
    <message id="StrRes_Copyright_YOX">
        <source>Copyright © 2024 YOX Printing Ltd.All rights reserved.</source>
        <translation>Copyright © 2024 YOX Printing Ltd.Todos los derechos reservados.</translation>
    </message>
    <message id="StrRes_Copyright_WIB">
        <source>Copyright © 2024 WIB Marquage SAS.All rights reserved.</source>
        <translation>Copyright © 2024 WIB Marquage SAS.Todos los derechos reservados.</translation>
    </message>
    <message id="StrRes_FirmwareImageDamaged">
        <source>ERROR: The firmware image inside this program is damaged!&#xd;
Please reinstall the program.&#xd;
Closing tool</source>
        <translation>ERROR: ¡La imagen del firmware de este programa está dañada!&#xd;
Vuelva a instalar el programa.&#xd;
Cerrando la aplicación</translation>
    </message>
    <message id="StrRes_SampleImageNotice">
        <source>[SAMPLE IMAGE - NOT A PRINTER FIRMWARE]</source>
        <translation>[IMAGEN DE MUESTRA - NO ES UN FIRMWARE]</translation>
    </message>
    <message id="StrRes_PrinterHeld">
        <source>The program "%1" is using a connected printer. Close it for the update; the printer then appears in the list.</source>
        <translation>El programa "%1" está usando una impresora conectada. Ciérrelo para la actualización; la impresora aparecerá entonces en la lista.</translation>
    </message>
    <message id="StrRes_PrinterHeldUnknown">
        <source>Another program is using a connected printer. Close it or let its print job end; the printer then appears in the list.</source>
        <translation>Otro programa está usando una impresora conectada. Ciérrelo o espere a que termine su trabajo de impresión; la impresora aparecerá entonces en la lista.</translation>
    </message>
    <message id="StrRes_PrinterHeldIppOverUsb">
        <source>The IPP-over-USB service is using a connected printer. Stop it for the update (sudo systemctl stop ipp-usb); the printer then appears in the list.</source>
        <translation>El servicio IPP over USB está usando una impresora conectada. Deténgalo para la actualización (sudo systemctl stop ipp-usb); la impresora aparecerá entonces en la lista.</translation>
    </message>
    <message id="StrRes_PrinterNoPermission">
        <source>This user may not open a connected printer. Install the utility's package (it gives the user at the computer access), then plug the printer in again.</source>
        <translation>Este usuario no puede abrir una impresora conectada. Instale el paquete de la utilidad (da acceso al usuario del equipo) y vuelva a conectar la impresora.</translation>
    </message>
    <!-- Accessible names and descriptions, read out by screen readers -->
    <message id="StrRes_Access_Language">
        <source>Language: English</source>
        <translation>Idioma: español</translation>
    </message>
    <message id="StrRes_Access_LanguageDescription">
        <source>Switches to the next language</source>
        <translation>Cambia al siguiente idioma</translation>
    </message>
    <message id="StrRes_Access_Minimize">
        <source>Minimise</source>
        <translation>Minimizar</translation>
    </message>
    <message id="StrRes_Access_MinimizeDescription">
        <source>Minimises the window</source>
        <translation>Minimiza la ventana</translation>
    </message>
    <message id="StrRes_Access_CloseWindow">
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message id="StrRes_Access_CloseWindowDescription">
        <source>Closes the utility</source>
        <translation>Cierra la utilidad</translation>
    </message>
    <message id="StrRes_Access_Logo">
        <source>Brand logo</source>
        <translation>Logotipo de la marca</translation>
    </message>
    <message id="StrRes_Access_LogoDescription">
        <source>Maker of the printers</source>
        <translation>Fabricante de las impresoras</translation>
    </message>
    <message id="StrRes_Access_ProductNameDescription">
        <source>Product and firmware build. Drag it to move the window.</source>
        <translation>Producto y compilación del firmware. Arrástrelo para mover la ventana.</translation>
    </message>
    <message id="StrRes_Access_HeadingDescription">
        <source>Heading</source>
        <translation>Encabezado</translation>
    </message>
    <message id="StrRes_Access_PrinterListDescription">
        <source>Connected printers of this product. Space ticks the current printer for the update.</source>
        <translation>Impresoras conectadas de este producto. La barra espaciadora marca la impresora actual para la actualización.</translation>
    </message>
    <message id="StrRes_Access_Warning">
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message id="StrRes_Access_WarningDescription">
        <source>Read before starting the update</source>
        <translation>Lea antes de iniciar la actualización</translation>
    </message>
    <message id="StrRes_Access_InstructionsDescription">
        <source>Steps before the update</source>
        <translation>Pasos antes de la actualización</translation>
    </message>
    <message id="StrRes_Access_StartDescription">
        <source>Starts the firmware update of the ticked printers</source>
        <translation>Inicia la actualización del firmware de las impresoras marcadas</translation>
    </message>
    <message id="StrRes_Access_SerialListDescription">
        <source>Serial number of each printer in the update</source>
        <translation>Número de serie de cada impresora de la actualización</translation>
    </message>
    <message id="StrRes_Access_StatusListDescription">
        <source>Status of each printer, in the order of the serial numbers</source>
        <translation>Estado de cada impresora, en el orden de los números de serie</translation>
    </message>
    <message id="StrRes_Access_Step">
        <source>Processing step</source>
        <translation>Paso de procesamiento</translation>
    </message>
    <message id="StrRes_Access_StepDescription">
        <source>Step of the update run, of three</source>
        <translation>Paso de la actualización, de tres</translation>
    </message>
    <message id="StrRes_Access_Activity">
        <source>Update in progress</source>
        <translation>Actualización en curso</translation>
    </message>
    <message id="StrRes_Access_ActivityDescription">
        <source>Moves while the update runs</source>
        <translation>Se mueve mientras se ejecuta la actualización</translation>
    </message>
    <message id="StrRes_Access_AppCloseDescription">
        <source>Ends the utility after the update</source>
        <translation>Cierra la utilidad tras la actualización</translation>
    </message>
    <message id="StrRes_Access_CopyrightDescription">
        <source>Copyright notice</source>
        <translation>Aviso de copyright</translation>
    </message>
    <message id="StrRes_Access_Information">
        <source>Information</source>
        <translation>Información</translation>
    </message>
    <message id="StrRes_Access_Message">
        <source>Message</source>
        <translation>Mensaje</translation>
    </message>
    <message id="StrRes_Access_OkDescription">
        <source>Closes this message</source>
        <translation>Cierra este mensaje</translation>
    </message>
    <message id="StrRes_Access_HeldNotice">
        <source>Printer not available</source>
        <translation>Impresora no disponible</translation>
    </message>
    <message id="StrRes_Access_HeldNoticeDescription">
        <source>Why a connected printer is not in the list</source>
        <translation>Por qué una impresora conectada no aparece en la lista</translation>
    </message>
</context>
</TS>
