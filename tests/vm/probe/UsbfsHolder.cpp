// Another program on usbfs, in the test guest, doing to a printer what the print system's USB
// backend or an IPP-over-USB service does (libusb only, nothing of ours):
//   detach NODE INTERFACE                 detaches the kernel printer driver from the interface
//                                         and exits without attaching it again
//   hold NODE INTERFACE SECONDS COMMAND   detaches the driver if it holds the interface, claims
//                                         the interface, sends COMMAND in a print-job envelope,
//                                         prints "holding", and keeps the claim for SECONDS or
//                                         until SIGTERM
// NODE is the device's usbfs node, /dev/bus/usb/BBB/DDD.

#include <libusb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void onStop(int) { stopRequested = 1; }

int fail(const char* what, int rc) {
    std::fprintf(stderr, "vm_usbfs_holder: %s: %s\n", what, libusb_error_name(rc));
    return 1;
}

unsigned char bulkOut(libusb_device_handle* handle, int number) {
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(libusb_get_device(handle), &config) != 0)
        return 0;
    unsigned char found = 0;
    for (int i = 0; i < config->bNumInterfaces && !found; ++i) {
        const libusb_interface_descriptor& setting = config->interface[i].altsetting[0];
        if (setting.bInterfaceNumber != number)
            continue;
        for (int e = 0; e < setting.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
            if ((endpoint.bmAttributes & 3) == LIBUSB_TRANSFER_TYPE_BULK && !(endpoint.bEndpointAddress & 0x80)) {
                found = endpoint.bEndpointAddress;
                break;
            }
        }
    }
    libusb_free_config_descriptor(config);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string sub = argc > 1 ? argv[1] : "";
    if (!((sub == "detach" && argc == 4) || (sub == "hold" && argc == 6))) {
        std::fprintf(stderr, "usage: vm_usbfs_holder detach NODE INTERFACE | hold NODE INTERFACE SECONDS COMMAND\n");
        return 2;
    }
    const int number = std::atoi(argv[3]);
    const int fd = ::open(argv[2], O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        std::perror("vm_usbfs_holder: open");
        return 1;
    }
    libusb_set_option(nullptr, LIBUSB_OPTION_NO_DEVICE_DISCOVERY);
    libusb_context* context = nullptr;
    int rc = libusb_init(&context);
    if (rc != 0)
        return fail("init", rc);
    libusb_device_handle* handle = nullptr;
    rc = libusb_wrap_sys_device(context, fd, &handle);
    if (rc != 0)
        return fail("wrap", rc);
    if (libusb_kernel_driver_active(handle, number) == 1) {
        rc = libusb_detach_kernel_driver(handle, number);
        if (rc != 0)
            return fail("detach", rc);
    }
    if (sub == "detach") {
        // As the print system's backend leaves a printer: the driver is not attached again.
        libusb_close(handle);
        libusb_exit(context);
        std::printf("detached\n");
        return 0;
    }

    rc = libusb_claim_interface(handle, number);
    if (rc != 0)
        return fail("claim", rc);
    const unsigned char out = bulkOut(handle, number);
    if (out == 0)
        return fail("no bulk OUT endpoint", LIBUSB_ERROR_NOT_FOUND);
    const std::string job = std::string("\x1b%-12345X@PJL ENTER LANGUAGE=PCL3GUI\n\x1b" "E\x1b%P") + argv[5] +
                            std::string("exit;\x1b" "E\x1b%-12345X");
    int sent = 0;
    rc = libusb_bulk_transfer(handle, out, reinterpret_cast<unsigned char*>(const_cast<char*>(job.data())),
                              static_cast<int>(job.size()), &sent, 10000);
    if (rc != 0 || sent != static_cast<int>(job.size()))
        return fail("send", rc);
    std::signal(SIGTERM, onStop);
    std::printf("holding\n");
    std::fflush(stdout);
    for (int tenths = std::atoi(argv[4]) * 10; tenths > 0 && !stopRequested; --tenths)
        ::usleep(100000);
    libusb_release_interface(handle, number);
    libusb_close(handle);
    libusb_exit(context);
    ::close(fd);
    std::printf("released\n");
    return 0;
}
