CREATE TABLE AWKWARD (ID NUMBER(3), TEXT VARCHAR2(60), NUM NUMBER, MOMENT DATE, LONGTEXT CLOB, BYTES BLOB);
INSERT INTO AWKWARD VALUES
    (1, 'say "hi", it''s; here', 352776136104522888, '2024-02-29 23:59:59', 'short', x'00FF10'),
    (2, '<b>R&amp;D</b> ]]> {\rtf} _x0041_', -1234.5, '1899-12-31 12:00:00', NULL, NULL),
    (3, 'one' || char(13, 10) || 'two' || char(10) || 'three' || char(9) || 'tab', 0.000001, '0001-01-01 00:00:00', '', x''),
    (4, 'bell' || char(7) || 'escape' || char(27), 0, '9999-12-31 23:59:59', NULL, NULL),
    (5, 'Größe срочно 配送 😀', 123456789012345, '1900-03-01 00:00:00', NULL, NULL),
    (6, NULL, NULL, NULL, NULL, NULL),
    (7, '', -9223372036854775807, '2000-01-01 00:00:00', replace(hex(zeroblob(5000)), '00', 'é"<x '), zeroblob(9000)),
    (8, '=1+1', 0.1, '1970-01-01 00:00:01', NULL, NULL),
    (9, '  two  blanks  ', 1e15, '2038-01-19 03:14:08', NULL, NULL);
