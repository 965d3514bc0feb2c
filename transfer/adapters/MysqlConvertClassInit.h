#pragma once
// Makes the transfer engine's MySQL classes creatable by their qualified
// names: the writer ("UMysqlWriter.TMysqlWriter") and the date-format parser
// ("UMysqlDateFormatParser.TMysqlDateFormatParser"). Called once at start-up;
// calling again is harmless.

void RegisterMysqlConvertClasses();
