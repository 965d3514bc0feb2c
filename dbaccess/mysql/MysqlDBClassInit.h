#pragma once
// Makes the MySQL classes creatable by their qualified names: the database
// layer's MySQL provider ("MySQLUniProvider.TMySQLUniProvider"), the logon
// form, the logon option and the dialect helper. Called once at start-up;
// calling again is harmless.

void RegisterMysqlDBClasses();
