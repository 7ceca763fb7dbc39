-- The plant's schemas. Objects are created unquoted (lower case), which is
-- how PostgreSQL folds the module's unquoted Oracle names.
CREATE SCHEMA korva;      -- suite-wide configuration, session packages, scratch lists
CREATE SCHEMA korva_fis;  -- company fiscal data
CREATE SCHEMA korva_fro;  -- equipment (trucks)
CREATE SCHEMA korva_ven;  -- entities, label and export layouts
CREATE SCHEMA korva_pcp;  -- workstation peripherals, GRF graphics
CREATE SCHEMA korva_mat;  -- external API integrations and their log
CREATE SCHEMA korva_pec;  -- livestock purchase, reception, slaughter, traceability

GRANT USAGE ON SCHEMA korva, korva_fis, korva_fro, korva_ven, korva_pcp, korva_mat, korva_pec
   TO korva_user;
