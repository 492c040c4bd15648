// CAM table files: a file that is taken must read back the same once written; a refused
// one leaves the table as it was and says why. Every taken table is sampled, so that
// odd numbers (non-finite, huge, negative pitches) reach the sampling too.
#include "camfile.h"
#include "cammodel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString title = QStringLiteral("ECAM_1(1)");
    CamModel model;
    const QString before = model.propertyText();
    const cam::FileResult r = cam::readCamBytes(bytes, title, model);
    if (r.status != cam::FileStatus::Ok) {
        if (r.error.isEmpty() || model.propertyText() != before || model.nodes().size() != 2)
            abort();
        return 0;
    }
    if (model.nodes().size() < 2 || model.nodes().size() > cam::kMaxSegments + 1)
        abort();
    model.recalculate();
    if (model.sampleEnd() < 1 || model.sampleEnd() >= model.samples().size())
        abort();
    CamModel again;
    if (cam::readCamBytes(cam::camFileBytes(title, model), title, again).status !=
        cam::FileStatus::Ok)
        abort();
    QStringList a, b;
    model.keyNodeTexts(a);
    again.keyNodeTexts(b);
    if (a != b || again.camTableId != model.camTableId)
        abort();
    return 0;
}
