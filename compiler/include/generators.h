// Registration of the library's ST and PIL generators with the driver.
#pragma once

namespace tvcc {

// Registers (again) every generator and the line analysis; done once at load.
void registerBuiltInGenerators();

}  // namespace tvcc
