#pragma once

class instructionBaseClass;

// Gives a cell's element back to the element factory and clears the pointer. At
// shutdown, when the facade is already gone, the cell deletes it itself.
void releaseCellElement(instructionBaseClass *&element);
