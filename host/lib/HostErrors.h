// The host error codes the host library answers.
#pragma once

#include "fmx/FMXInterface.h"

namespace host {

// Zero means success; the Data setters and conversions answer it when nothing failed.
constexpr fmx::errcode kNoError = 0;
constexpr fmx::errcode kNameExists = 12;
constexpr fmx::errcode kOutOfRange = 14;
constexpr fmx::errcode kFileMissing = 100;
constexpr fmx::errcode kFieldMissing = 102;
constexpr fmx::errcode kScriptMissing = 104;
// Answered by Data for unknown types, binary-to-number conversion and unreadable dates; the driver
// returns the same value, 960, for a null environment.
constexpr fmx::errcode kParameterInvalid = 960;
// The calculation codes start at 1200 and are not all consecutive.
constexpr fmx::errcode kCalcGeneric = 1200;
constexpr fmx::errcode kTooFewParameters = 1201;
constexpr fmx::errcode kTooManyParameters = 1202;
constexpr fmx::errcode kUnexpectedEnd = 1203;
constexpr fmx::errcode kOperandExpected = 1204;
constexpr fmx::errcode kCommentNotTerminated = 1205;
constexpr fmx::errcode kTextNotTerminated = 1206;
constexpr fmx::errcode kUnbalancedParenthesis = 1207;
constexpr fmx::errcode kFunctionNotFound = 1208;
constexpr fmx::errcode kAlreadyRegistered = 1210;
constexpr fmx::errcode kOperatorExpected = 1212;
constexpr fmx::errcode kInvalidGetParameter = 1215;
constexpr fmx::errcode kNotYetImplemented = 1223;
// 8309 and 8310 tell SQL execution failures apart from SQL syntax errors.
constexpr fmx::errcode kSqlExecutionError = 8309;
constexpr fmx::errcode kSqlSyntaxError = 8310;

}  // namespace host
