/*
 * Maps a StringRegExSyntax to Boost.Regex syntax options and adds icase when case is ignored;
 * StringRegExT::setExpression compiles every expression with these options.
 */
#include "values/StringRegEx.h"

boost::regex_constants::syntax_option_type stringRegExOptions(StringRegExSyntax syntax, bool caseInsensitive)
{
    namespace rc = boost::regex_constants;
    // A value that matches no case below keeps this perl setting.
    rc::syntax_option_type options = rc::perl;
    switch (syntax) {
    case StringRegExSyntaxPerl: options = rc::perl; break;
    case StringRegExSyntaxExtended: options = rc::extended; break;
    case StringRegExSyntaxEgrep: options = rc::egrep; break;
    case StringRegExSyntaxAwk: options = rc::awk; break;
    case StringRegExSyntaxBasic: options = rc::basic; break;
    case StringRegExSyntaxGrep: options = rc::grep; break;
    case StringRegExSyntaxEmacs: options = rc::emacs; break;
    }
    if (caseInsensitive)
        options |= rc::icase;
    return options;
}
