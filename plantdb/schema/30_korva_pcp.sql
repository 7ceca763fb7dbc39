-- KORVA_PCP: workstation peripherals and GRF graphics for label printers.

-- One row per workstation and company. Integer columns are sized so that the
-- connection's type mapping delivers them as the integers the loader expects.
CREATE TABLE korva_pcp.parametro_balanca (
    estacao                         varchar(30)   NOT NULL,
    codigo_empresa                  numeric(4)    NOT NULL,
    armazena_buffer                 numeric(1),
    balanca                         varchar(30),
    porta                           varchar(30),
    sleep                           numeric(6),
    caracter_estab                  varchar(5),
    caracter_zerada                 varchar(5),
    mascara_string_peso             varchar(30),
    utiliza_estabilizacao_balanca   numeric(1),
    utiliza_estabilizacao_balancao  numeric(1),
    tamanho_string                  numeric(4),
    numero_decimais                 numeric(2),
    inicio_string                   numeric(4),
    fim_string                      numeric(4),
    posicoes_peso                   numeric(4),
    posicoes_estab                  numeric(4),
    quantidade_verificacao_peso     numeric(4),
    variacao_verificacao_peso       numeric(12,3),
    bits_segundos                   numeric(6),
    bits_dados                      numeric(2),
    bits_parada                     numeric(2,1),
    paridade                        varchar(10),
    controle_fluxo                  varchar(10),
    porta_leitor                    varchar(30),
    tipo_leitor                     varchar(1),      -- 'S' serial, 'L' keyboard
    string_inicio_leitor            varchar(10),
    string_fim_leitor               varchar(10),
    bits_segundos_leitor            numeric(6),
    bits_dados_leitor               numeric(2),
    bits_parada_leitor              numeric(2,1),
    paridade_leitor                 varchar(10),
    controle_fluxo_leitor           varchar(10),
    enviar_feedback_leitor_serial   numeric(1),
    ativa_leitor_2                  numeric(1),
    porta_leitor_2                  varchar(30),
    tipo_leitor_2                   varchar(1),
    string_inicio_leitor_2          varchar(10),
    string_fim_leitor_2             varchar(10),
    bits_segundos_leitor_2          numeric(6),
    bits_dados_leitor_2             numeric(2),
    bits_parada_leitor_2            numeric(2,1),
    paridade_leitor_2               varchar(10),
    controle_fluxo_leitor_2         varchar(10),
    env_feedback_leitor_serial_2    numeric(1),
    porta_leitor_ph                 varchar(30),
    tipo_leitor_ph                  varchar(1),
    bits_segundos_leitor_ph         numeric(6),
    bits_dados_leitor_ph            numeric(2),
    bits_parada_leitor_ph           numeric(2,1),
    paridade_leitor_ph              varchar(10),
    controle_fluxo_leitor_ph        varchar(10),
    utiliza_leitor_ph               numeric(1),
    string_inicio_leitor_ph         varchar(10),
    string_fim_leitor_ph            varchar(10),
    tamanho_medicao_ph              numeric(4),
    posicao_inicio_medicao_ph       numeric(4),
    numero_decimais_medicao_ph      numeric(2),
    usa_spool_impressao_etiqueta    numeric(1),
    terminal_sem_porta_serial       numeric(1),
    terminal_dif                    numeric(1),
    resolucao_impressora_zebra      varchar(1),      -- '1' 203, '2' 300, '3' 600 dpi
    CONSTRAINT pk_parametro_balanca PRIMARY KEY (estacao, codigo_empresa),
    CONSTRAINT fk_parametro_balanca_empresa FOREIGN KEY (codigo_empresa)
        REFERENCES korva_fis.empresa (codigo_empresa)
);

CREATE TABLE korva_pcp.pacote_grf (
    id_pacote_grf   numeric(10)   NOT NULL,
    descricao       varchar(100)  NOT NULL,
    CONSTRAINT pk_pacote_grf PRIMARY KEY (id_pacote_grf)
);

CREATE TABLE korva_pcp.arquivos_grf (
    id_arquivos_grf numeric(10)   NOT NULL,
    id_pacote_grf   numeric(10)   NOT NULL,
    nome_arquivo    varchar(100)  NOT NULL,
    arquivo         text,                           -- the GRF download text
    CONSTRAINT pk_arquivos_grf PRIMARY KEY (id_arquivos_grf),
    CONSTRAINT fk_arquivos_grf_pacote FOREIGN KEY (id_pacote_grf)
        REFERENCES korva_pcp.pacote_grf (id_pacote_grf)
);
CREATE INDEX ix_arquivos_grf_pacote ON korva_pcp.arquivos_grf (id_pacote_grf);

CREATE SEQUENCE korva_pcp.sq_arquivos_grf_impressao;

-- Log of GRF files sent to a printer.
CREATE TABLE korva_pcp.arquivos_grf_impressao (
    id_arquivos_grf_impressao   numeric(12)   NOT NULL,
    id_arquivos_grf             numeric(10)   NOT NULL,
    descricao_pacote            varchar(100),
    nome_arquivo                varchar(100),
    data_impressao              timestamp(0)  NOT NULL,
    usuario_impressao           varchar(60),
    estacao_trabalho            varchar(60),
    porta_impressao             varchar(260),
    CONSTRAINT pk_arquivos_grf_impressao PRIMARY KEY (id_arquivos_grf_impressao),
    CONSTRAINT fk_arquivos_grf_impressao_arq FOREIGN KEY (id_arquivos_grf)
        REFERENCES korva_pcp.arquivos_grf (id_arquivos_grf)
);
