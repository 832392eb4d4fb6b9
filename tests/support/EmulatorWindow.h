#pragma once

// The end-to-end fixture: the real main window on the module emulator (the device library the
// system's search finds), driven as a user drives it.

#include "WindowDriver.h"
#include "app/FormMain.h"
#include "device/DeviceLibrary.h"

#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

class EmulatorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(device::Load(&error)) << error.toStdString();
        form = std::make_unique<TFormMain>();
        window.drive(form.get());
    }

    WindowDriver window;
    std::unique_ptr<TFormMain> form;
};

} // namespace testing_support
