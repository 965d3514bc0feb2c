#pragma once
// Makes the MySQL classes creatable by their qualified names: the database
// layer's MySQL provider ("MySQLUniProvider.TMySQLUniProvider"), the table
// creator, the dialect helper and the dictionary. Called once at start-up;
// calling again is harmless.

void RegisterMysqlDBClasses();
