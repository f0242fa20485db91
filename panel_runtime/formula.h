#pragma once
// The formula evaluator of the function records: arithmetic over numbers
// and the names of the running panel's fields.
//
//   formula      "SQR" (optional, at the very start: the square root of the rest), expression
//   expression   operands joined by + - * /; blanks anywhere are ignored
//   operand      number (digits and ".")
//                field name (letters and digits, at least one letter; case counts)
//                "(" expression ")"
//                "(-" number or field name ")"   the only way to write a negative operand
//
// Any other character is dropped. The innermost group goes first; inside a
// group * and / before + and -, each level left to right, in double
// precision. The text is reduced one operation a pass; values go back into
// it as number texts (" 14", ".5", "1D+17", a negative one as "(-2)").
//
// What no formula text can reduce (a name that is no field's, a ")" before
// any "(", a group of more than 30 operands, a pass that changes nothing)
// ends the reduction where it stands: the result is then the text as it is
// left, cut and cleaned like any result.
#include <string>

#include "panel_runtime/runtime.h"

namespace qvx {

// formula in: the formula text; out: the result, its first 8 characters
// without blanks at either end. A negative result is cut with the
// parentheses of its groups around it ('0-1/3' is cut as "((-.3333" and
// gives "-.3333"). negative_style 0 writes a negative result with a
// leading "-" ("-2"), 1 without the sign inside parentheses ("(2)").
// Unbalanced parentheses beep once.
void CALCFUNC(PanelRuntime& rt, std::string& formula, float negative_style);

}  // namespace qvx
