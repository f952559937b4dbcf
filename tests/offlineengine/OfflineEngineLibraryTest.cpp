/*
 * Uses the engine the way outside programs do: once through a function compiled as C, and once
 * through the shared library, with functions looked up by name. The second test runs a whole
 * decompose, measure and generate cycle through the looked-up pointers and expects the original
 * bytes back.
 */
#include "OfflineTestSupport.h"

#include <dlfcn.h>

using namespace offlinetest;

// Declared by hand, so the parameters must be kept equal to the C definition: with C linkage the
// linker does not notice a difference.
extern "C" int offlineDecomposeFromC(const char *buffer, int length, unsigned char *flags);

namespace {

TEST(OfflineEngineLibrary, ACProgramUsesThePublicHeader)
{
    const ExactBuffer file(keldratest::AcousticPictureBuilder(keldratest::fullAcousticPicture()).build().bytes);
    // Starts as zeros, so the values 2, 1 and 1 below must come from the call.
    unsigned char flags[3] = {};
    EXPECT_EQ(offlineDecomposeFromC(file.data(), file.size(), flags), 0);
    EXPECT_EQ(flags[0], 2);
    EXPECT_EQ(flags[1], 1);
    EXPECT_EQ(flags[2], 1);
}

// An outside program finds the interface in the shared library by its C names.
TEST(OfflineEngineLibrary, SharedLibraryServesTheInterfaceByName)
{
    // RTLD_NOW resolves the library's undefined symbols here, so a missing dependency fails at
    // this line and not at a later call.
    void *library = dlopen(OFFLINEENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // The plain names are found only while the functions keep C linkage; C++ name mangling would
    // change them.
    for (const char *name : {"Offline_Aic_Pic_Decompose", "Offline_Aic_Pic_Get_Size", "Offline_Aic_Pic_Generate",
                             "Offline_Pic_Identification", "get_offine_pic_identify_form_table"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;

    using Decompose = int (*)(const char *, int, OFFLINE_AIC_PIC_INFO *);
    using GetSize = int (*)(const OFFLINE_AIC_PIC_INFO *, OFFLINE_AIC_PIC_SIZE_INFO *);
    using Generate = int (*)(const OFFLINE_AIC_PIC_INFO *, void *, OFFLINE_AIC_PIC_SIZE_INFO *);
    // The casts are unchecked, so the pointer types above must follow the public header's
    // signatures.
    const auto decomposeFile = reinterpret_cast<Decompose>(dlsym(library, "Offline_Aic_Pic_Decompose"));
    const auto getSize = reinterpret_cast<GetSize>(dlsym(library, "Offline_Aic_Pic_Get_Size"));
    const auto generateFile = reinterpret_cast<Generate>(dlsym(library, "Offline_Aic_Pic_Generate"));
    ASSERT_TRUE(decomposeFile && getSize && generateFile);

    keldratest::AcousticPictureOptions options;
    options.visibleJpeg = false;
    const Bytes bytes = keldratest::AcousticPictureBuilder(keldratest::fullAcousticPicture(options)).build().bytes;
    const ExactBuffer file(bytes);
    OFFLINE_AIC_PIC_INFO info{};
    ASSERT_EQ(decomposeFile(file.data(), file.size(), &info), 0);
    OFFLINE_AIC_PIC_SIZE_INFO size{};
    ASSERT_EQ(getSize(&info, &size), 0);
    Bytes written(std::size_t(size.length));
    // The size carries the capacity in and the written length out. The record still points into
    // file, which therefore has to live until this call returns.
    ASSERT_EQ(generateFile(&info, written.data(), &size), 0);
    // Cuts off the unused end of the buffer, as Get_Size may report more than is written.
    written.resize(std::size_t(size.length));
    EXPECT_EQ(written, bytes);
    dlclose(library);
}

} // namespace
