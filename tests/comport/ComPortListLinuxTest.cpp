// The Linux port list on sysfs trees built by the test, shaped as the kernel lays them out.

#include "ComPortListLinux.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace fs = std::filesystem;

namespace {

// A sysfs tree and a device folder in a temporary folder.
class TFakeSysfs {
public:
    TFakeSysfs() { fs::create_directories(Dev()); }

    fs::path Root() const { return m_folder.Path() / "sys"; }
    fs::path Dev() const { return m_folder.Path() / "dev"; }

    // A device folder below devices/, with its attributes.
    fs::path Device(const std::string& in_path, const std::map<std::string, std::string>& in_attributes = {}) const
    {
        const fs::path folder = Root() / "devices" / in_path;
        fs::create_directories(folder);
        for (const auto& [name, value] : in_attributes) WriteTextFile(folder / name, value + "\n");
        return folder;
    }
    // Links in_device to a driver (bus/BUS/drivers/NAME) and gives it that bus as subsystem.
    void Bind(const fs::path& in_device, const std::string& in_bus, const std::string& in_driver) const
    {
        const fs::path bus = Root() / "bus" / in_bus;
        fs::create_directories(bus / "drivers" / in_driver);
        Link(in_device / "driver", bus / "drivers" / in_driver);
        Link(in_device / "subsystem", bus);
    }
    // The tty class device NAME below in_device, listed in class/tty; with a device link
    // when in_withDevice, and a /dev node when in_withNode.
    fs::path Tty(const fs::path& in_device, const std::string& in_name, bool in_withDevice = true,
                 bool in_withNode = true) const
    {
        const fs::path tty = in_device / "tty" / in_name;
        fs::create_directories(tty);
        fs::create_directories(Root() / "class" / "tty");
        Link(Root() / "class" / "tty" / in_name, tty);
        if (in_withDevice) Link(tty / "device", in_device);
        if (in_withNode) WriteTextFile(Dev() / in_name, "");
        return tty;
    }

private:
    // Relative, as the kernel makes them.
    static void Link(const fs::path& in_link, const fs::path& in_target)
    {
        fs::create_directory_symlink(fs::relative(in_target, in_link.parent_path()), in_link);
    }

    TTemporaryFolder m_folder;
};

std::string Describe(const TComPortInfo& in_info)
{
    return fs::path(in_info.Port).filename().string() + " | " + in_info.Description + " | " + in_info.Driver + " | " +
           in_info.VendorId + ":" + in_info.ProductId + " | " + in_info.Manufacturer + " | " + in_info.Product + " | " +
           in_info.SerialNumber;
}

std::vector<std::string> Listed(const TFakeSysfs& in_sysfs)
{
    std::vector<std::string> lines;
    for (const TComPortInfo& info : ListLinuxComPorts(in_sysfs.Root(), in_sysfs.Dev())) {
        EXPECT_EQ(fs::path(info.Port).parent_path(), in_sysfs.Dev()) << info.Port;
        lines.push_back(Describe(info));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

TEST(ComPortListLinux, ListsEveryTtyWithHardwareBehindItExceptThe8250sPortsWithoutAUart)
{
    TFakeSysfs sysfs;
    // Serial core ports since Linux 6.5: controller, then "ctrl" and "port" on serial-base.
    const fs::path pnp = sysfs.Device("pnp0/00:01");
    sysfs.Bind(pnp, "pnp", "serial");
    const fs::path pnpCtrl = sysfs.Device("pnp0/00:01/00:01:0");
    sysfs.Bind(pnpCtrl, "serial-base", "ctrl");
    const fs::path pnpPort = sysfs.Device("pnp0/00:01/00:01:0/00:01:0.0");
    sysfs.Bind(pnpPort, "serial-base", "port");
    WriteTextFile(sysfs.Tty(pnpPort, "ttyS0") / "type", "4\n");
    // The 8250 driver's spare ports: without a UART (type 0) in both layouts, one with a UART.
    const fs::path platform8250 = sysfs.Device("platform/serial8250");
    sysfs.Bind(platform8250, "platform", "serial8250");
    sysfs.Bind(sysfs.Device("platform/serial8250/serial8250:0"), "serial-base", "ctrl");
    const fs::path phantomPort = sysfs.Device("platform/serial8250/serial8250:0/serial8250:0.1");
    sysfs.Bind(phantomPort, "serial-base", "port");
    WriteTextFile(sysfs.Tty(phantomPort, "ttyS1") / "type", "0\n");
    WriteTextFile(sysfs.Tty(platform8250, "ttyS2") / "type", "0\n");
    WriteTextFile(sysfs.Tty(platform8250, "ttyS3") / "type", "4\n");
    sysfs.Tty(platform8250, "ttyS4"); // no type shown: no UART known
    // Drivers that the old name patterns missed.
    const fs::path imx = sysfs.Device("platform/soc/2020000.serial");
    sysfs.Bind(imx, "platform", "imx-uart");
    sysfs.Tty(imx, "ttymxc0");
    const fs::path tegra = sysfs.Device("platform/3100000.serial");
    sysfs.Bind(tegra, "platform", "tegra-tcu");
    sysfs.Tty(tegra, "ttyTHS1");
    // No hardware behind them, or no device node: not listed.
    const fs::path virtualTtys = sysfs.Device("virtual/tty");
    sysfs.Tty(virtualTtys, "tty0", false);
    sysfs.Tty(virtualTtys, "console", false);
    sysfs.Tty(imx, "ttymxc1", true, false);

    EXPECT_EQ(Listed(sysfs), (std::vector<std::string>{
                                 "ttyS0 | serial | serial | : |  |  | ",
                                 "ttyS3 | serial8250 | serial8250 | : |  |  | ",
                                 "ttyTHS1 | tegra-tcu | tegra-tcu | : |  |  | ",
                                 "ttymxc0 | imx-uart | imx-uart | : |  |  | ",
                             }));
}

TEST(ComPortListLinux, AUsbPortCarriesTheUsbDevicesIdsAndStrings)
{
    TFakeSysfs sysfs;
    // usb-serial: the tty hangs below its own port device, below the interface.
    const fs::path ftdi = sysfs.Device("pci0000:00/0000:00:14.0/usb1/1-1",
                                       {{"idVendor", "0403"}, {"idProduct", "6001"}, {"manufacturer", "FTDI"},
                                        {"product", "FT232R USB UART"}, {"serial", "A50285BI"}});
    const fs::path ftdiInterface = sysfs.Device("pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0");
    sysfs.Bind(ftdiInterface, "usb", "ftdi_sio");
    const fs::path ftdiPort = sysfs.Device("pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/ttyUSB0");
    sysfs.Bind(ftdiPort, "usb-serial", "ftdi_sio");
    sysfs.Tty(ftdiPort, "ttyUSB0");
    // cdc_acm: the tty hangs below the interface; the product already names the maker.
    sysfs.Device("pci0000:00/0000:00:14.0/usb1/1-2", {{"idVendor", "2341"}, {"idProduct", "0043"},
                                                      {"manufacturer", "Arduino"}, {"product", "Arduino Uno"},
                                                      {"serial", "7563331"}});
    const fs::path acm = sysfs.Device("pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0");
    sysfs.Bind(acm, "usb", "cdc_acm");
    sysfs.Tty(acm, "ttyACM0");
    // A device without strings, and one with only a product.
    sysfs.Device("pci0000:00/0000:00:14.0/usb1/1-3", {{"idVendor", "1a86"}, {"idProduct", "7523"}});
    const fs::path ch341 = sysfs.Device("pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0/ttyUSB1");
    sysfs.Bind(ch341, "usb-serial", "ch341-uart");
    sysfs.Tty(ch341, "ttyUSB1");
    sysfs.Device("pci0000:00/0000:00:14.0/usb1/1-4", {{"idVendor", "10c4"}, {"idProduct", "ea60"},
                                                      {"product", "CP2102 USB to UART Bridge Controller"}});
    const fs::path cp210x = sysfs.Device("pci0000:00/0000:00:14.0/usb1/1-4/1-4:1.0/ttyUSB2");
    sysfs.Bind(cp210x, "usb-serial", "cp210x");
    sysfs.Tty(cp210x, "ttyUSB2");
    // A PCI card: no USB folder above it.
    const fs::path pci = sysfs.Device("pci0000:00/0000:00:1c.0/0000:03:00.0", {{"vendor", "0x1415"}});
    sysfs.Bind(pci, "pci", "serial");
    WriteTextFile(sysfs.Tty(pci, "ttyS4") / "type", "14\n");

    EXPECT_EQ(Listed(sysfs), (std::vector<std::string>{
                                 "ttyACM0 | Arduino Uno | cdc_acm | 2341:0043 | Arduino | Arduino Uno | 7563331",
                                 "ttyS4 | serial | serial | : |  |  | ",
                                 "ttyUSB0 | FTDI FT232R USB UART | ftdi_sio | 0403:6001 | FTDI | FT232R USB UART | A50285BI",
                                 "ttyUSB1 | ch341-uart | ch341-uart | 1a86:7523 |  |  | ",
                                 "ttyUSB2 | CP2102 USB to UART Bridge Controller | cp210x | 10c4:ea60 |  | "
                                 "CP2102 USB to UART Bridge Controller | ",
                             }));
}

TEST(ComPortListLinux, AMissingOrEmptySysfsListsNothing)
{
    TTemporaryFolder folder;
    EXPECT_TRUE(ListLinuxComPorts(folder.Path() / "absent", folder.Path()).empty());
    EXPECT_TRUE(ListLinuxComPorts(folder.Path(), folder.Path()).empty());
}
