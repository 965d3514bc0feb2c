#pragma once
// Makes the MySQL classes creatable by their qualified names, in this order:
// the database layer's MySQL provider ("MySQLUniProvider.TMySQLUniProvider"), the logon
// form, the logon option, the table creator, the dialect helper and the
// dictionary. Called once at start-up; calling again is harmless.

void RegisterMysqlDBClasses();
