-- Rights for the logins that reach the database through a server: every
-- table, view and procedure of the schema, to PUBLIC. A real installation's
-- rights belong to the accounting product; this serves the demonstration and
-- the tests.
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE nome VARCHAR(63);
BEGIN
  FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :nome DO
    EXECUTE STATEMENT 'GRANT ALL ON ' || nome || ' TO PUBLIC';
  FOR SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :nome DO
    EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE ' || nome || ' TO PUBLIC';
END^
SET TERM ; ^
